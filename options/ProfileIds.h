#pragma once

// Dialog and control ids of the profile dialogs (their objectNames, as the dialog templates
// number them), and the commands of their lists.
namespace ProfileIds {
enum : int {
    // Address entry box
    UrlEntryDialog = 40065, UrlEntryEdit = 40066,
    // JDK profiles list (its template serves the Library Manager and the server monitor too)
    JdkProfilesDialog = 140, JdkList = 1029, ListAdd = 1024, ListEdit = 1025, ListDelete = 1030,
    ListSetDefault = 1031, ListAutoDetect = 16907, ListSeparator = 1183,
    CmdDuplicate = 16733, CmdViewJavadoc = 1037,
    // JDK profile pages
    CompilerGeneralPage = 141, CompilerClassPage = 172, CompilerCommandPage = 198, CompilerDocPage = 352,
    CompilerName = 171, CompilerHome = 183, CompilerBrowseHome = 1026,
    CompilerClassList = 1184, CompilerClassAdd = 1185, CompilerClassAddArchive = 1186, CompilerClassExclude = 1187,
    CompilerClassUp = 1188, CompilerClassDown = 251, CompilerClassNew = 1283,
    CompilerCommand = 256, CompilerCustomEdit = 236,
    DocList = 40057, DocAddFolder = 40051, DocAddUrl = 40052, DocExclude = 40053, DocUp = 40054, DocDown = 40055,
    // Libraries
    LibraryList = 40026, LibraryGeneralPage = 350, LibraryClassPage = 351, LibraryName = 40041, LibraryNameLabel = 40044,
    LibraryClassList = 40064, LibraryAddFolder = 40058, LibraryAddArchive = 40059, LibraryExclude = 40060,
    LibraryUp = 40061, LibraryDown = 40062, LibrarySelectionDialog = 40067, LibrarySelectionSeparator = 40068,
    // External tools
    ExtToolsDialog = 312, ExtToolList = 1181, ExtToolsSeparator = 1149, ExtToolDialog = 314,
    ExtToolName = 1430, ExtToolLocation = 1431, ExtToolWorkingDir = 1435, ExtToolArgument = 1438,
    ExtToolBrowseLocation = 1434, ExtToolBrowseWorkingDir = 1436, ExtToolConsole = 1389,
    // Snippets
    SnippetDialog = 345, SnippetLanguage = 16908, SnippetList = 16910, SnippetAdd = 16912, SnippetRemove = 16913,
    SnippetCode = 1343, SnippetAbbreviation = 16919, SnippetSeparator = 16914, SnippetRestore = 1264, SnippetApply = 16915,
    SnippetLanguageLabel = 16909, SnippetCodeLabel = 16911, SnippetAbbreviationLabel = 16918,
    // Server profile pages
    ServerGeneralPage = 308, ServerClassPage = 309, ServerNameLabel = 194, ServerName = 171, ServerHomeLabel = 192,
    ServerHome = 183, ServerBrowseHome = 1026, ServerPortLabel = 1393, ServerPort = 313,
    ServerClassList = 1406, ServerClassAdd = 1407, ServerClassAddArchive = 1408, ServerClassAddLibrary = 16981,
    ServerClassExclude = 1409, ServerClassUp = 1410, ServerClassDown = 1411, ServerClassNew = 1412,
    // Main-frame commands that open the dialogs
    CmdJdkProfiles = 16029, CmdLibraryManager = 40009, CmdExtToolProfiles = 16872, CmdSnippetEditor = 40010,
    CmdRunProfiles = 16107, CmdRemoteProfiles = 16139, CmdServerMonitor = 16734,
};

// Texts of the string table used by the profile dialogs.
namespace Strings {
enum : int {
    NameNull = 16371, NameExists = 16372, RestoreDefaultCommand = 16373, DefaultJdkNotDeleted = 16374,
    PageGeneral = 16530, JdkProfile = 16536, PageClasspath = 16537, PageCommand = 16538, JdkProfiles = 16539,
    ColumnName = 16540, ColumnHomePath = 16541, Duplicate = 16753, SetAsDefault = 16754, CopySuffix = 16755,
    MaxClasspaths = 16787, CreateDirectory = 16804, Restore = 16805, SelectTheFolder = 32810, Delete = 32820,
    Cancel = 36187,
};
}
}
