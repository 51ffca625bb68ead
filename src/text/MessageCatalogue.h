#pragma once

#include <string_view>

// The one catalogue of the message table's entries: every numbered text of English.lng by name, in
// number order, grouped by the window or subsystem that shows it. Code names an entry only through
// this list (msg::CannotWrite), never by its number. The text tests check that every entry has its
// English, German and Italian text, that every English entry has a name, and that no number is written
// outside this file.
//
// The list is an X-macro so that each name and number is written once and yields both the named
// constant and a row of msg::Catalogue, the table the tests walk: C++20 has no reflection to list a
// namespace's constants. X(name, number) is one entry; R(name, first, last) is a run of entries
// addressed by offset (name##First .. name##Last), such as one text per pugixml parse status.
// A new entry is one line in its number's place.
// clang-format off
#define VELLORAN_MESSAGES(X, R) \
    /* The main window: its steps, the buttons of each step with their hints, the picture buttons (0-99) */ \
    X(MainBegin, 0) \
    X(MainStep1, 1) \
    X(MainStep2, 2) \
    X(MainStep3, 3) \
    X(MainStep4, 4) \
    X(MainNoConfigurationOpened, 9) \
    X(MainUseStep1, 10) \
    X(MainOpenedConfiguration, 11) \
    X(MainInformation, 12) \
    X(MainOptions, 13) \
    X(MainCloseConfigurator, 14) \
    X(MainNewConfiguration, 15) \
    X(MainOpenConfiguration, 16) \
    X(MainUpdateDevice, 17) \
    X(MainProjectNotValid, 18) \
    X(MainNewVersionLink, 19) \
    X(MainSetCommunication, 20) \
    X(MainLoRaWANAccess, 21) \
    X(MainNewConfigurationHint, 22) \
    X(MainOpenConfigurationHint, 23) \
    X(MainSetCommunicationHint, 24) \
    X(MainLoRaWANAccessHint, 25) \
    X(MainUpdateDeviceHint, 26) \
    /* The new configuration dialog (100-199) */ \
    X(NewProjectTitle, 100) \
    X(NewProjectDescription, 101) \
    X(NewProjectNameCaption, 102) \
    X(NewProjectOK, 103) \
    X(NewProjectCancel, 104) \
    X(NewProjectNameInvalid, 105) \
    X(NewProjectFolderExists, 106) \
    X(NewProjectNameEmpty, 107) \
    X(NewProjectNameHint, 108) \
    X(NewProjectOKHint, 109) \
    X(NewProjectCancelHint, 110) \
    /* The open configuration dialog (200-299) */ \
    X(OpenProjectTitle, 200) \
    X(OpenProjectDescription, 201) \
    X(OpenProjectListCaption, 202) \
    X(OpenProjectOK, 203) \
    X(OpenProjectCancel, 204) \
    X(OpenProjectListHint, 205) \
    X(OpenProjectOKHint, 206) \
    X(OpenProjectCancelHint, 207) \
    /* The software options dialog (300-399); 304-306 and 316-318 are pieces of one line each */ \
    X(OptionsTitle, 300) \
    X(OptionsDescription, 301) \
    X(OptionsLanguageTab, 302) \
    X(OptionsConnectionTab, 303) \
    X(OptionsSelectedLanguage, 304) \
    X(OptionsPage, 305) \
    X(OptionsPageOf, 306) \
    X(OptionsPrevious, 307) \
    X(OptionsNext, 308) \
    X(OptionsEnableInternet, 309) \
    X(OptionsCheckUpdateAtStart, 310) \
    X(OptionsCheckUpdate, 311) \
    X(OptionsOK, 312) \
    X(OptionsCancel, 313) \
    X(OptionsNewVersionLink, 314) \
    X(OptionsNoUpdate, 315) \
    X(OptionsLanguageQuestionStart, 316) \
    X(OptionsLanguageQuestionMiddle, 317) \
    X(OptionsLanguageQuestionEnd, 318) \
    X(OptionsSettingsTab, 319) \
    X(OptionsEnterJumpsToNextField, 320) \
    X(OptionsDoubleClickAutoSize, 321) \
    /* The communication window: its panels, captions and hints; an address row's four boxes take four */ \
    /* consecutive hints (400-499) */ \
    X(CommunicationTitle, 400) \
    X(CommunicationDescription, 401) \
    X(CommunicationOK, 402) \
    X(CommunicationCancel, 403) \
    X(CommunicationOKHint, 404) \
    X(CommunicationCancelHint, 405) \
    X(EthernetConnectionPanel, 406) \
    X(DeviceNameCaption, 407) \
    X(DeviceNameHint, 408) \
    X(DhcpCableCaption, 409) \
    X(DhcpCableHint, 410) \
    X(DhcpWiFiCaption, 411) \
    X(DhcpWiFiHint, 412) \
    X(EnableDnsCaption, 413) \
    X(EnableDnsHint, 414) \
    X(PrimaryDnsCaption, 415) \
    R(PrimaryDnsHint, 416, 419) \
    X(SecondaryDnsCaption, 420) \
    R(SecondaryDnsHint, 421, 424) \
    X(EthernetPanel, 425) \
    X(IpAddressCaption, 426) \
    R(IpAddressHint, 427, 430) \
    X(SubnetMaskCaption, 431) \
    R(SubnetMaskHint, 432, 435) \
    X(DefaultGatewayCaption, 436) \
    X(DefaultGatewayHint, 437) \
    R(DefaultGatewayByteHint, 438, 441) \
    X(ModbusSlavePanel, 468) \
    X(SerialCaption, 469) \
    X(SerialHint, 470) \
    X(BaudrateCaption, 471) \
    X(BaudrateHint, 472) \
    X(ParityCaption, 473) \
    X(ParityHint, 474) \
    X(StopBitsCaption, 475) \
    X(StopBitsHint, 476) \
    X(SlaveIdCaption, 477) \
    X(SlaveIdHint, 478) \
    X(ReadInputCaption, 479) \
    X(ReadInputHint, 480) \
    /* The communication window's checks of the Ethernet and Modbus values (1000-1199) */ \
    X(PrimaryDns1OutOfRange, 1051) \
    X(PrimaryDns2OutOfRange, 1052) \
    X(PrimaryDns3OutOfRange, 1053) \
    X(PrimaryDns4OutOfRange, 1054) \
    X(SecondaryDns1OutOfRange, 1055) \
    X(SecondaryDns2OutOfRange, 1056) \
    X(SecondaryDns3OutOfRange, 1057) \
    X(SecondaryDns4OutOfRange, 1058) \
    X(TwoStopBitsNeedNoParity, 1063) \
    X(SlaveIdOutOfRange, 1064) \
    X(IpAddress1OutOfRange, 1142) \
    X(IpAddress2OutOfRange, 1143) \
    X(IpAddress3OutOfRange, 1144) \
    X(IpAddress4OutOfRange, 1145) \
    X(SubnetMask1OutOfRange, 1146) \
    X(SubnetMask2OutOfRange, 1147) \
    X(SubnetMask3OutOfRange, 1148) \
    X(SubnetMask4OutOfRange, 1149) \
    X(GatewayIp1OutOfRange, 1150) \
    X(GatewayIp2OutOfRange, 1151) \
    X(GatewayIp3OutOfRange, 1152) \
    X(GatewayIp4OutOfRange, 1153) \
    /* The communication window's LoRaWAN panel and its checks; the cancel question is the gateway */ \
    /* window's too (1300-1499) */ \
    X(ExitWithoutSavingQuestion, 1336) \
    X(LoRaWANPanel, 1337) \
    X(RfBandCaption, 1338) \
    X(DeviceTypeCableOnly, 1346) \
    X(DeviceTypeCableWiFi, 1347) \
    X(DeviceTypeCableMobile, 1348) \
    X(RfBandHint, 1369) \
    X(NetworkTypeCaption, 1374) \
    X(NetworkTypeHint, 1375) \
    X(RfBandEmpty, 1396) \
    X(NetworkTypeEmpty, 1397) \
    X(DiagnosticPositionCaption, 1406) \
    X(DiagnosticPositionHint, 1407) \
    X(DiagnosticPositionOutOfRange, 1408) /* the highest position */ \
    X(Rx2DatarateCaption, 1409) \
    X(Rx2DatarateHint, 1410) \
    X(SubBandCaption, 1411) \
    X(SubBandHint, 1412) \
    /* The gateway tables' copy and paste of rows (1500-1599) */ \
    X(OverwriteRowQuestion, 1500) \
    X(ClipboardDoesNotFit, 1501) \
    X(NothingCopied, 1502) \
    /* The update window (1600-1699) */ \
    X(UpdateTitle, 1602) \
    X(UpdateDescription, 1603) \
    X(UpdateAddressCaption, 1606) \
    X(UpdateOptionsCaption, 1614) \
    X(UpdateFirmwareAndConfiguration, 1615) /* the update options, in the list's order */ \
    X(UpdateFirmware, 1616) \
    X(UpdateConfiguration, 1617) \
    X(UpdateReadBackCaption, 1618) \
    X(UpdateCancel, 1619) \
    X(UpdateExecute, 1620) \
    R(UpdateAddressHint, 1621, 1624) \
    X(UpdateOptionsHint, 1632) \
    X(UpdateReadBackHint, 1633) \
    X(UpdateCancelHint, 1634) \
    X(UpdateExecuteHint, 1635) \
    /* the update window's two ping messages */ \
    X(DeviceNotFound, 1636) /* "Device Not Found!" */ \
    X(CheckTheIpAddress, 1637) /* "Error!!! Check the Ip Address" */ \
    /* Files, documents, the compiler and the command line (2000-2099) */ \
    X(CannotWrite, 2000) /* "Cannot write \"%s\": %s" */ \
    X(CannotRead, 2001) /* "Cannot read \"%s\"" */ \
    X(CannotCreateFolder, 2002) /* "Cannot create the folder \"%s\": %s" */ \
    X(ProjectFolderMissing, 2003) \
    X(Bank2TooLarge, 2004) \
    X(ParameterFileUnreadable, 2007) /* first line of the box */ \
    X(DefaultsShownUntilOK, 2008) /* its last line */ \
    X(FileUnreadableAtOpening, 2009) /* "%s could not be read when this window opened." */ \
    X(ReplaceWithValuesShown, 2010) \
    X(CannotStart, 2011) /* "Cannot start \"%s\": %s", the program and the system's reason */ \
    /* 2050 + pugixml's parse status: "%s, line %d, column %d: " and why the document is not well-formed */ \
    R(XmlStatus, 2050, 2066) \
    /* Unreadable files, safe writes, limits and image checks (2100-2199) */ \
    X(CannotReadBecause, 2100) /* file, the system's reason */ \
    X(ReadFolder, 2101) /* file */ \
    X(ReadNotRegularFile, 2102) /* file */ \
    X(ReadDanglingLink, 2103) /* file, where the link points */ \
    X(FileTooLarge, 2104) /* file, its size, the largest size read */ \
    X(ZeroByteInDocument, 2105) /* file, line, column, byte offset */ \
    X(WriteOverFolder, 2110) /* file */ \
    X(WriteOverLink, 2111) /* file */ \
    X(WriteOverNonFile, 2112) /* file */ \
    X(FilesUnchanged, 2113) /* file, the system's reason, folder */ \
    X(EarlierFilesAside, 2114) /* file, the system's reason, folder, where the earlier files are */ \
    X(FolderIsLink, 2115) /* folder */ \
    X(DevicesPastLimit, 2120) /* devices, the most a project holds */ \
    X(RulesPastLimit, 2121) /* device, rules, direction, the most a list holds */ \
    /* The gateway rules document and editor (2200-2299) */ \
    X(DeviceAttributeMissing, 2200) /* device, attribute */ \
    X(RuleAttributeMissing, 2201) /* device, direction, rule, attribute */ \
    X(DeviceElementMissing, 2202) /* device, element */ \
    X(ElementMissing, 2203) /* element */ \
    X(TooManyDevices, 2204) /* devices in the file, devices read */ \
    X(TooManyRules, 2205) /* device, rules in the list, direction, rules read */ \
    X(GatewayFileIncomplete, 2206) /* first line of the box */ \
    X(ReadValuesShownUntilOK, 2207) /* its last line */ \
    /* rows a stop row ends a list before: the stop row, then the rows that hold data */ \
    X(UplinkRowsNotKept, 2210) /* the uplink table on its "Uplink Rules" tab */ \
    X(DownlinkRowsNotKept, 2211) /* the downlink table on its "Downlink Rules" tab */ \
    X(DeviceRowsNotSaved, 2212) /* the device table */ \
    X(LastRowPushedOut, 2213) /* the last row */ \
    X(EndNodeUplinkRowsNotKept, 2214) /* end node: the uplink table on "Downlink Rules" */ \
    X(EndNodeDownlinkRowsNotKept, 2215) /* end node: the downlink table on "Uplink Rules" */ \
    /* The device update, the ping and the updater (2300-2399) */ \
    X(NotAnIPv4Address, 2300) /* the text */ \
    X(NoIcmpSocket, 2301) /* the system's reason; says how to allow pings */ \
    X(EchoRequestNotSent, 2302) /* address, the system's reason */ \
    X(EchoReplyNotReceived, 2303) /* address, the system's reason */ \
    X(UpdateFileMissing, 2304) /* the file */ \
    X(IcmpServiceUnavailable, 2305) /* the system's reason (Windows) */ \
    X(LookingForDevice, 2307) /* the address pinged */ \
    X(UpdateRunning, 2308) \
    /* The options dialog, the language switch, the version check and About (2400-2499) */ \
    X(VersionCheckRunning, 2400) /* shown while the maker's server is asked */ \
    /* The network server settings (2500-2599); first the editor's checks of the server rows, shown after */ \
    /* the LoRaWAN panel's own checks */ \
    X(ServerAddressNotAHost, 2500) \
    X(ServerPortUpOutOfRange, 2501) \
    X(ServerPortDownOutOfRange, 2502) \
    X(KeepAliveOutOfRange, 2503) \
    /* US915 without a sub-band, which the packet forwarder cannot start its radios with */ \
    X(SubBandNotChosen, 2512) /* lowest, highest */ \
    /* Captions and hints of the server rows of the LoRaWAN panel */ \
    X(ServerAddressCaption, 2520) \
    X(ServerAddressHint, 2521) \
    X(ServerPortUpCaption, 2522) \
    X(ServerPortUpHint, 2523) \
    X(ServerPortDownCaption, 2524) \
    X(ServerPortDownHint, 2525) \
    X(KeepAliveCaption, 2526) \
    X(KeepAliveHint, 2527) \
    /* The device and rule lists and the data-area map (2600-2699) */ \
    X(CsvQuoteNotClosed, 2600) /* file, line, column */ \
    X(CsvTextAfterQuote, 2601) /* file, line, column, separator */ \
    X(CsvTooManyFields, 2602) /* file, line, fields, columns */ \
    X(CsvNoHeader, 2603) /* file */ \
    /* importing lists: whole files, then rows */ \
    X(ListNoColumn, 2604) /* file, column */ \
    X(ListRowColumnAt, 2605) /* file, line, column, column name; the row's failure follows */ \
    X(ListRowAt, 2606) /* file, line; the row's failure follows */ \
    X(ListNoColumnOfEither, 2607) /* file, column, the column of the other format */ \
    /* the data-area map */ \
    X(MapOverlap, 2610) /* device, rule, first, last byte; the same of the other */ \
    X(MapOverlapSameFrames, 2611) /* device, rule, first, last; rule, first, last; port */ \
    X(MapSummary, 2613) /* last byte, last register, diagnostic byte and register */ \
    R(MapColumn, 2614, 2622) /* the column headings of the map, in order */ \
    X(MapOverlapMark, 2623) \
    X(ListEuiEmpty, 2630) \
    X(ListEuiTwice, 2631) /* Device EUI, line */ \
    X(ListNotYesNo, 2632) /* cell */ \
    X(ListNotTrueFalse, 2633) /* cell */ \
    X(ListTooManyDevices, 2634) /* devices, room */ \
    X(ListEndNode, 2635) \
    X(ListUnknownEui, 2636) /* Device EUI */ \
    X(ListBadDirection, 2637) /* cell */ \
    X(ListTooManyRules, 2638) /* device, room, direction */ \
    X(ListDevicesImported, 2639) /* updated, added, devices in the list */ \
    X(ListRulesImported, 2640) /* devices, rules */ \
    X(ListDryRun, 2641) \
    X(ListGatewayIncomplete, 2642) /* file */ \
    X(ListRowsRefused, 2643) /* file, rows */ \
    /* the gateway rules editor's list menu and its dialogs */ \
    X(MenuImportDevices, 2650) \
    X(MenuExportDevices, 2651) \
    X(MenuImportRules, 2652) \
    X(MenuExportRules, 2653) \
    X(MenuDataAreaMap, 2654) \
    X(ImportDevicesCaption, 2655) /* file dialog captions, in the menu's order */ \
    X(ExportDevicesCaption, 2656) \
    X(ImportRulesCaption, 2657) \
    X(ExportRulesCaption, 2658) \
    X(DeviceListFilter, 2659) \
    X(TheThingsStackFilter, 2660) \
    X(RuleListFilter, 2661) \
    X(ListFilesFilter, 2662) \
    X(AllFilesFilter, 2663) \
    X(ExportKeysQuestion, 2664) \
    X(ImportedSavedOnOK, 2665) \
    X(MapWindowTitle, 2666) \
    X(MapClose, 2667) \
    X(MapWarnings, 2668) \
    X(MapSaveRegisters, 2669) \
    X(SaveRegistersCaption, 2670) \
    X(RegisterListFilter, 2671) \
    /* Values the documents hold that no project may carry, judged alike by the editors, check and */ \
    /* compile (2700-2749) */ \
    X(ElementNotInList, 2700) /* element, text, the accepted texts */ \
    X(DeviceNameTooLong, 2701) /* the most characters */ \
    X(EndNodeHexTooLong, 2702) /* element, text, the most digits */ \
    X(ActivationNotInList, 2703) /* device, the accepted texts */ \
    X(ClassNotInList, 2704) /* device, text, the accepted texts */ \
    X(Rx2NotInList, 2705) /* device, text, the accepted texts */ \
    X(DuplicateDeviceEUI, 2706) /* device, EUI, the earlier device */ \
    X(DuplicateDeviceAddress, 2707) /* device, address, the earlier device */ \
    X(StartTestOutOfRange, 2708) /* device, rule, highest */ \
    X(LenTestOutOfRange, 2709) /* device, rule, highest */ \
    X(GatewayEuiNotHex, 2710) /* digits */ \
    X(GatewayEuiCaption, 2711) \
    X(GatewayEuiHint, 2712) \
    X(NetIdNotHex, 2713) /* digits */ \
    X(NetIdCaption, 2714) \
    X(NetIdHint, 2715) \
    /* Device Addresses assigned to devices activated over the air, and keys generated (2716-2729) */ \
    X(DeviceAddressesAssigned, 2716) /* count, first and last address, NetID */ \
    X(NoFreeDeviceAddress, 2717) /* device, NetID, first and last address */ \
    X(NetIdUnusable, 2718) /* the NetID's text, digits */ \
    X(GenerateKeysCaption, 2719) \
    X(GenerateKeysHint, 2720) \
    X(ReplaceKeysQuestion, 2721) /* rows */ \
    X(ReplaceKeysNoKeeps, 2722) /* the question's last line */ \
    X(NoActivationForKeys, 2723) \
    X(KeysGenerated, 2724) /* keys, devices, keys replaced, keys kept */ \
    X(RandomSourceFailed, 2725) /* the system's reason */ \
    X(MenuGenerateKeys, 2726) \
    /* Warnings that never block: check prints them, the editors show them before saving (2730-2749) */ \
    X(DefaultServerPortUpUnused, 2730) /* port, host, the port the host takes */ \
    X(DefaultServerPortDownUnused, 2731) /* port, host, the port the host takes */ \
    X(As923RunsPublic, 2732) \
    X(GatewayEuiDefault, 2733) /* the band's fixed gateway_ID */ \
    X(GatewayEuiSharedWith, 2734) /* EUI, the other project's folder name */ \
    X(SaveDespiteWarnings, 2735) /* the last line of the editors' warning box */ \
    /* One writer per project, changes made elsewhere and kept file modes (2750-2799) */ \
    X(ProjectBusyBy, 2750) /* project folder, program, process number, host */ \
    X(ProjectBusy, 2751) /* project folder */ \
    X(CannotLockProject, 2752) /* project folder, the system's reason */ \
    X(WriteReadOnly, 2753) /* file */ \
    X(CsvZeroByte, 2754) /* file, line, column: the lists' */ \
    X(WriteOverProjectFile, 2755) /* file */ \
    X(ImageNotAccepted, 2756) /* image */ \
    X(SentFileNotRegular, 2757) /* file */ \
    X(SentFileTooLarge, 2758) /* file, its size, the most sent */ \
    X(ImagesOlderThanDocument, 2759) /* image, document */ \
    X(PathNotForJob, 2760) /* path */ \
    /* a window's file changed on disk since the window read it: the question and its three buttons */ \
    X(FileChangedElsewhere, 2761) /* file */ \
    X(ChangedFileReload, 2762) \
    X(ChangedFileOverwrite, 2763) \
    X(ChangedFileGoBack, 2764) \
    X(ChangedFileQuestion, 2765) \
    X(OutOfMemory, 2766) \
    X(CsvTooManyRows, 2767) /* file, rows: the lists' */ \
    /* The uplink simulator, the project samples and the virtual converter on Modbus (2800-2869) */ \
    X(SimUplinkHeading, 2800) /* EUI, port, payload bytes, payload in hexadecimal */ \
    X(SimDeviceUnknown, 2801) /* EUI */ \
    X(SimDeviceDisabled, 2802) /* device row, name */ \
    X(SimDevice, 2803) /* device row, name */ \
    X(SimRuleApplied, 2804) /* rule, mnemonic, first and last payload byte, first and last area byte */ \
    X(SimRuleOtherPort, 2805) /* rule, mnemonic, its port */ \
    X(SimRuleTestDiffers, 2806) /* rule, mnemonic, first and last byte, payload bytes, test value */ \
    X(SimRuleShortForTest, 2807) /* rule, mnemonic, bytes needed, payload bytes */ \
    X(SimRuleShortForBytes, 2808) /* rule, mnemonic, bytes needed, payload bytes */ \
    X(SimRuleDisabled, 2809) /* rule, mnemonic */ \
    X(SimRegisterChanged, 2810) /* register, old value, new value */ \
    X(SimNoRegisterChanged, 2811) \
    X(SimByteOrderHighFirst, 2812) \
    X(SimByteOrderLowFirst, 2813) \
    X(SimDiagnosticArea, 2814) /* first byte, first register */ \
    X(SimRegistersAtEnd, 2815) \
    X(SimRegisterValue, 2816) /* register, value */ \
    /* a downlink: EUI, device row, port, rule, mnemonic, payload */ \
    X(SimDownlinkOnChange, 2817) \
    X(SimDownlinkOnCommand, 2818) \
    X(SimDownlinkOnTimer, 2819) \
    X(SimUplinkNotUnderstood, 2821) /* the text given */ \
    X(SimImageInconsistent, 2822) \
    X(SimWriteNotUnderstood, 2823) /* the text given */ \
    X(SampleRegisterDiffers, 2824) /* sample, line, register, value, expected value */ \
    X(SamplesPassed, 2825) /* samples */ \
    X(SamplesFailed, 2826) /* failed samples, samples */ \
    X(SampleBadUplink, 2827) /* file, line */ \
    X(SampleBadExpectation, 2828) /* file, line, the text */ \
    X(ServeTcpListening, 2829) /* slave, host, port */ \
    X(ServeReadsInputRegisters, 2830) \
    X(ServeReadsHoldingRegisters, 2831) \
    X(ServeCannotOpen, 2832) /* address or device, the system's reason */ \
    X(ServeAddressNotUnderstood, 2833) /* the text given */ \
    X(ServeRtuListening, 2834) /* slave, device, baud rate, parity, stop bits */ \
    X(ServePlcWrote, 2835) /* first and last register */ \
    X(SimCommandNotUnderstood, 2836) /* the text given */ \
    X(SamplesNone, 2837) /* file */ \
    /* the uplink trial window */ \
    X(TryUplinkButton, 2840) \
    X(TryUplinkTitle, 2841) \
    X(TryUplinkDevice, 2842) \
    X(TryUplinkPort, 2843) \
    X(TryUplinkPayload, 2844) \
    X(TryUplinkTry, 2845) \
    X(TryUplinkClear, 2846) \
    X(TryUplinkClose, 2847) \
    X(TryUplinkPayloadNotHex, 2848) \
    X(TryUplinkNoDevice, 2849) \
    X(ServeNotInThisBuild, 2850) \
    /* Shipping: what compile reports, where the updater is and its path in the options (2870-2899) */ \
    X(ImageWritten, 2870) /* the image file's path, its size in bytes */ \
    X(UpdaterNotThere, 2871) /* the updater's path */ \
    X(UpdaterPathCaption, 2872) \
    X(UpdaterSearchOrder, 2873) /* shown in the path's box while it is empty */ \
    /* What only the windows show: the answers of table cells, the standard buttons of the message boxes */ \
    /* and the update window's report of the updater (2900-2949). */ \
    X(SessionKeysFromJoin, 2900) /* a session key cell of an OTAA device */ \
    X(AppKeyOnlyForOTAA, 2901) /* the application key cell of an ABP device */ \
    /* the message boxes' buttons */ \
    X(ButtonOK, 2910) \
    X(ButtonCancel, 2911) \
    X(ButtonYes, 2912) \
    X(ButtonNo, 2913) \
    /* the update window's report of the updater */ \
    X(FirmwareMissing, 2920) /* the firmware file; names "Configuration" as the way out */ \
    X(UpdaterMissing, 2921) /* the updater's path */ \
    X(UpdaterSucceeded, 2922) /* exit status 0 */ \
    X(UpdaterFailed, 2923) /* the exit status */ \
    X(UpdaterCrashed, 2924) \
    X(UpdaterRunsOn, 2925) /* still running when the window stopped waiting */ \
    X(UpdaterLastLines, 2926) /* above the last lines it printed */ \
    /* the gateway window's menu of lists and the data-area map */ \
    X(ListsMenuTitle, 2930) \
    X(VersionCheckUnanswered, 2935) /* no answer, or none to read */ \
    /* the toolkit's code of the language ("de"), whose translation of the toolkit's own texts is loaded */ \
    X(ToolkitLanguage, 2940) \
    /* The gateway tables' row deletion (3300-3399): the row number */ \
    X(DeleteDeviceRowQuestion, 3346) \
    X(DeleteUplinkRowQuestion, 3347) \
    X(DeleteDownlinkRowQuestion, 3348) \
    /* The gateway window: buttons with their hints, the lists' captions and tabs (5400-5417) */ \
    X(GatewayTitle, 5400) \
    X(GatewayDescription, 5401) \
    X(GatewayOK, 5402) \
    X(GatewayCancel, 5403) \
    X(GatewayDeleteRow, 5404) \
    X(GatewayInsertRow, 5405) \
    X(GatewayCopyRow, 5406) \
    X(GatewayPasteRow, 5407) \
    X(GatewayOKHint, 5408) \
    X(GatewayCancelHint, 5409) \
    X(GatewayDeleteRowHint, 5410) \
    X(GatewayInsertRowHint, 5411) \
    X(GatewayCopyRowHint, 5412) \
    X(GatewayPasteRowHint, 5413) \
    X(DevicesListCaption, 5414) \
    X(DeviceRulesListCaption, 5415) \
    X(UplinkRulesTab, 5416) \
    X(DownlinkRulesTab, 5417) \
    /* The gateway window's column headings, table by table (5418-5474) */ \
    X(DeviceRowColumn, 5418) \
    X(DeviceEnableColumn, 5419) \
    X(DeviceEuiColumn, 5420) \
    X(DeviceJoinEuiColumn, 5421) \
    X(DeviceNameColumn, 5422) \
    X(DeviceActivationColumn, 5423) \
    X(DeviceNetSessKeyColumn, 5424) \
    X(DeviceAppSessKeyColumn, 5425) \
    X(DeviceAppKeyColumn, 5426) \
    X(DeviceAddressColumn, 5427) \
    X(DeviceClassColumn, 5428) \
    X(DeviceDiagTimeOutColumn, 5429) \
    X(DeviceMnemonicColumn, 5430) \
    X(UplinkRowColumn, 5443) \
    X(UplinkEnableColumn, 5444) \
    X(UplinkPortColumn, 5445) \
    X(UplinkStartTestColumn, 5446) \
    X(UplinkLenTestColumn, 5447) \
    X(UplinkHexColumn, 5448) \
    X(UplinkValueTestColumn, 5449) \
    X(UplinkStartByteColumn, 5450) \
    X(UplinkNumberBytesColumn, 5451) \
    X(UplinkPositionByteColumn, 5452) \
    X(UplinkMnemonicColumn, 5453) \
    X(DownlinkRowColumn, 5464) \
    X(DownlinkEnableColumn, 5465) \
    X(DownlinkPortColumn, 5466) \
    X(DownlinkStartByteColumn, 5467) \
    X(DownlinkNumberBytesColumn, 5468) \
    X(DownlinkOnChangeColumn, 5469) \
    X(DownlinkOnCommandColumn, 5470) \
    X(DownlinkOnTimerColumn, 5471) \
    X(DownlinkTimeColumn, 5472) \
    X(DownlinkPositionByteColumn, 5473) \
    X(DownlinkMnemonicColumn, 5474) \
    /* The gateway document's checks: device, then rule, then the limit (5485-5514) */ \
    X(DeviceEuiLength, 5485) \
    X(DeviceEuiNotHex, 5486) \
    X(JoinEuiLength, 5487) \
    X(JoinEuiNotHex, 5488) \
    X(ActivationNotChosen, 5489) \
    X(NetSessKeyLength, 5490) \
    X(NetSessKeyNotHex, 5491) \
    X(AppSessKeyLength, 5492) \
    X(AppSessKeyNotHex, 5493) \
    X(AppKeyLength, 5494) \
    X(AppKeyNotHex, 5495) \
    X(DevAddLength, 5496) \
    X(DiagTimeOutOutOfRange, 5497) \
    X(UplinkPortOutOfRange, 5498) \
    X(UplinkStartTestNotNumber, 5499) \
    X(UplinkLenTestNotNumber, 5500) \
    X(UplinkValueTestBytes, 5501) /* device, rule, bytes, characters */ \
    X(UplinkValueTestNotHex, 5502) \
    X(UplinkValueTestCharacters, 5503) /* device, rule, characters */ \
    X(UplinkStartByteOutOfRange, 5504) \
    X(UplinkNumberBytesOutOfRange, 5505) /* device, rule, the most bytes */ \
    X(UplinkPositionByteOutOfRange, 5506) /* device, rule, the last byte */ \
    X(UplinkPastDataArea, 5507) /* device, rule, the data area's size */ \
    X(DownlinkPortOutOfRange, 5508) \
    X(DownlinkStartByteOutOfRange, 5509) \
    X(DownlinkNumberBytesOutOfRange, 5510) /* device, rule, the most bytes */ \
    X(DownlinkTimeOutOfRange, 5511) \
    X(DownlinkPositionByteOutOfRange, 5512) /* device, rule, the last byte */ \
    X(DownlinkPastDataArea, 5513) /* device, rule, the data area's size */ \
    X(DevAddNotHex, 5514) \
    /* The gateway window's RX2 data-rate column and its hint */ \
    X(DeviceRx2DatarateColumn, 5515) \
    X(DeviceRx2DatarateHint, 5516)
// clang-format on

namespace velloran::msg {

#define VELLORAN_MESSAGE_CONSTANT(name, number) inline constexpr int name = number;
#define VELLORAN_MESSAGE_RUN_CONSTANTS(name, first, last)                                                    \
    inline constexpr int name##First = first;                                                                \
    inline constexpr int name##Last = last;
VELLORAN_MESSAGES(VELLORAN_MESSAGE_CONSTANT, VELLORAN_MESSAGE_RUN_CONSTANTS)
#undef VELLORAN_MESSAGE_CONSTANT
#undef VELLORAN_MESSAGE_RUN_CONSTANTS

// One row of the catalogue: a single entry has first == last.
struct CatalogueEntry {
    std::string_view name;
    int first;
    int last;
};

#define VELLORAN_MESSAGE_ROW(name, number) CatalogueEntry{#name, number, number},
#define VELLORAN_MESSAGE_RUN_ROW(name, first, last) CatalogueEntry{#name, first, last},
inline constexpr CatalogueEntry Catalogue[] = {
    VELLORAN_MESSAGES(VELLORAN_MESSAGE_ROW, VELLORAN_MESSAGE_RUN_ROW)};
#undef VELLORAN_MESSAGE_ROW
#undef VELLORAN_MESSAGE_RUN_ROW

// In number order, without overlaps, so that a misplaced or repeated number fails the build.
consteval bool catalogueInOrder() {
    int previous = -1;
    for (const CatalogueEntry& entry : Catalogue) {
        if (entry.first <= previous || entry.last < entry.first)
            return false;
        previous = entry.last;
    }
    return true;
}
static_assert(catalogueInOrder(), "the message catalogue must list each number once, in ascending order");

} // namespace velloran::msg
