#pragma once

namespace velloran::msg {

// Entries of the program's own texts for files, documents, the compiler and the command line
// (2000-2099). The English texts stand in English.lng under the same numbers.
inline constexpr int CannotWrite = 2000;        // "Cannot write \"%s\": %s"
inline constexpr int CannotRead = 2001;         // "Cannot read \"%s\""
inline constexpr int CannotCreateFolder = 2002; // "Cannot create the folder \"%s\": %s"
inline constexpr int ProjectFolderMissing = 2003;
inline constexpr int Bank2TooLarge = 2004;
inline constexpr int ParameterFileUnreadable = 2007; // first line of the box
inline constexpr int DefaultsShownUntilOK = 2008;    // its last line
inline constexpr int FileUnreadableAtOpening = 2009; // "%s could not be read when this window opened."
inline constexpr int ReplaceWithValuesShown = 2010;
inline constexpr int CannotStart = 2011; // "Cannot start \"%s\": %s", the program and the system's reason
// 2050 + pugixml's parse status: "%s, line %d, column %d: " and why the document is not well-formed
inline constexpr int XmlStatusFirst = 2050;
inline constexpr int XmlStatusLast = 2066;

// Values the documents hold that no project may carry, judged alike by the editors, check and
// compile (2700-2749)
inline constexpr int ElementNotInList = 2700;       // element, text, the accepted texts
inline constexpr int DeviceNameTooLong = 2701;      // the most characters
inline constexpr int EndNodeHexTooLong = 2702;      // element, text, the most digits
inline constexpr int ActivationNotInList = 2703;    // device, the accepted texts
inline constexpr int ClassNotInList = 2704;         // device, text, the accepted texts
inline constexpr int Rx2NotInList = 2705;           // device, text, the accepted texts
inline constexpr int DuplicateDeviceEUI = 2706;     // device, EUI, the earlier device
inline constexpr int DuplicateDeviceAddress = 2707; // device, address, the earlier device
inline constexpr int StartTestOutOfRange = 2708;    // device, rule, highest
inline constexpr int LenTestOutOfRange = 2709;      // device, rule, highest
inline constexpr int GatewayEuiNotHex = 2710;       // digits
inline constexpr int GatewayEuiCaption = 2711;
inline constexpr int GatewayEuiHint = 2712;
inline constexpr int NetIdNotHex = 2713; // digits
inline constexpr int NetIdCaption = 2714;
inline constexpr int NetIdHint = 2715;
// Device Addresses assigned to devices activated over the air, and keys generated
inline constexpr int DeviceAddressesAssigned = 2716; // count, first and last address, NetID
inline constexpr int NoFreeDeviceAddress = 2717;     // device, NetID, first and last address
inline constexpr int NetIdUnusable = 2718;           // the NetID's text, digits
inline constexpr int GenerateKeysCaption = 2719;
inline constexpr int GenerateKeysHint = 2720;
inline constexpr int ReplaceKeysQuestion = 2721; // rows
inline constexpr int ReplaceKeysNoKeeps = 2722;  // the question's last line
inline constexpr int NoActivationForKeys = 2723;
inline constexpr int KeysGenerated = 2724;      // keys, devices, keys replaced, keys kept
inline constexpr int RandomSourceFailed = 2725; // the system's reason
inline constexpr int MenuGenerateKeys = 2726;

// Entries of shipping: what compile reports, where the updater is looked for (2870-2899).
inline constexpr int ImageWritten = 2870; // the image file's path, its size in bytes

} // namespace velloran::msg
