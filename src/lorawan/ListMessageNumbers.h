#pragma once

namespace velloran::msg {

// Entries of the device and rule lists and of the data-area map (2600-2699). The English texts stand
// in English.lng under the same numbers.
inline constexpr int CsvQuoteNotClosed = 2600; // file, line, column
inline constexpr int CsvTextAfterQuote = 2601; // file, line, column, separator
inline constexpr int CsvTooManyFields = 2602;  // file, line, fields, columns
inline constexpr int CsvNoHeader = 2603;       // file
inline constexpr int CsvZeroByte = 2754;       // file, line, column
inline constexpr int CsvTooManyRows = 2767;    // file, rows
// importing lists: whole files, then rows
inline constexpr int ListNoColumn = 2604;         // file, column
inline constexpr int ListNoColumnOfEither = 2607; // file, column, the column of the other format
inline constexpr int ListRowColumnAt = 2605; // file, line, column, column name; the row's failure follows
inline constexpr int ListRowAt = 2606;       // file, line; the row's failure follows
inline constexpr int ListEuiEmpty = 2630;
inline constexpr int ListEuiTwice = 2631;       // Device EUI, line
inline constexpr int ListNotYesNo = 2632;       // cell
inline constexpr int ListNotTrueFalse = 2633;   // cell
inline constexpr int ListTooManyDevices = 2634; // devices, room
inline constexpr int ListEndNode = 2635;
inline constexpr int ListUnknownEui = 2636;      // Device EUI
inline constexpr int ListBadDirection = 2637;    // cell
inline constexpr int ListTooManyRules = 2638;    // device, room, direction
inline constexpr int ListDevicesImported = 2639; // updated, added, devices in the list
inline constexpr int ListRulesImported = 2640;   // devices, rules
inline constexpr int ListDryRun = 2641;
inline constexpr int ListGatewayIncomplete = 2642; // file
inline constexpr int ListRowsRefused = 2643;       // file, rows
// the data-area map
inline constexpr int MapOverlap = 2610;           // device, rule, first, last byte; the same of the other
inline constexpr int MapOverlapSameFrames = 2611; // device, rule, first, last; rule, first, last; port
inline constexpr int MapSummary = 2613;           // last byte, last register, diagnostic byte and register
inline constexpr int MapColumnFirst = 2614;       // the column headings of the map, in order
inline constexpr int MapColumnLast = 2622;
inline constexpr int MapOverlapMark = 2623;
// the gateway rules editor's list menu and its dialogs
inline constexpr int MenuImportDevices = 2650;
inline constexpr int MenuExportDevices = 2651;
inline constexpr int MenuImportRules = 2652;
inline constexpr int MenuExportRules = 2653;
inline constexpr int MenuDataAreaMap = 2654;
inline constexpr int ImportDevicesCaption = 2655; // file dialog captions, in the menu's order
inline constexpr int ExportDevicesCaption = 2656;
inline constexpr int ImportRulesCaption = 2657;
inline constexpr int ExportRulesCaption = 2658;
inline constexpr int DeviceListFilter = 2659;
inline constexpr int TheThingsStackFilter = 2660;
inline constexpr int RuleListFilter = 2661;
inline constexpr int ListFilesFilter = 2662;
inline constexpr int AllFilesFilter = 2663;
inline constexpr int ExportKeysQuestion = 2664;
inline constexpr int ImportedSavedOnOK = 2665;
inline constexpr int MapWindowTitle = 2666;
inline constexpr int MapClose = 2667;
inline constexpr int MapWarnings = 2668;
inline constexpr int MapSaveRegisters = 2669;
inline constexpr int SaveRegistersCaption = 2670;
inline constexpr int RegisterListFilter = 2671;

} // namespace velloran::msg
