#pragma once
// The program's texts by their number in the string table: the one place
// code names a text. GetLocalString(txt::Warning) reads text 146 in the
// language in force. Texts set on a window's controls by their design tag
// keep their numbers in the tags.

namespace shared::txt {

// ---- words and small pieces ----
inline constexpr int WaveformInput = 110;  // "Waveform input"
inline constexpr int NotAvailable = 114;   // "Not available"
inline constexpr int AlreadyRunning = 118; // " is already running !"
inline constexpr int Mono = 119;
inline constexpr int Stereo = 120;
inline constexpr int RetryQuestion = 121; // " Retry ?"
inline constexpr int Bytes = 124;         // " bytes"
inline constexpr int About = 125;         // "About "
inline constexpr int Warning = 146;
inline constexpr int Megabytes = 169; // " MB"
inline constexpr int Yes = 220;
inline constexpr int YesToAll = 221;
inline constexpr int No = 222;
inline constexpr int NoToAll = 225;
inline constexpr int Information = 239;

// ---- the steps of a conversion and the processing window ----
inline constexpr int Processing = 105;
inline constexpr int Maximizing = 106; // "Performing dynamic maximization"
inline constexpr int RemainingTime = 155;
inline constexpr int StopProcessing = 170; // "Would you like to stop the current process ?"
inline constexpr int PeakSearch = 180;     // "Scanning maximum"
inline constexpr int StepOf = 181;         // " - [Step "
inline constexpr int Resampling = 265;

// ---- the input header check ----
inline constexpr int NoRiff = 147;       // bytes 0-3 are not "RIFF"
inline constexpr int NoWave = 148;       // bytes 8-11 are not "WAVE"
inline constexpr int NoFormat = 149;     // bytes 12-15 are not "fmt "
inline constexpr int NotPcmLength = 150; // format chunk length below 16
inline constexpr int Compressed = 151;   // format tag not 1
inline constexpr int NotStereo = 152;    // channels not 2
inline constexpr int BadRate = 153;      // not 11025, 22050 or 44100 Hz
inline constexpr int BadBits = 154;      // not 8 or 16 bits
inline constexpr int NotKaraokeCompatible = 223;
inline constexpr int DisplayAnyway = 224;     // "Would you like to display this file anyway, ..."
inline constexpr int HideHeaderWarning = 325; // "Don't show this warning anymore"
inline constexpr int HeaderWarningReturns = 326;

// ---- errors and their retry questions ----
inline constexpr int AccessFailure = 213;     // title of the retry questions
inline constexpr int DeviceUnavailable = 214; // "Device not available or network disconnected."
inline constexpr int ErrorOccurredIn = 240;   // "An error has occured in "
inline constexpr int FileLocked = 241;        // "A file is locked by another task."
inline constexpr int ErrorCode = 249;
inline constexpr int FormatReadError = 242; // the error boxes' titles
inline constexpr int HeaderReadError = 243;
inline constexpr int TrackTimeError = 244;
inline constexpr int KaraokeCheckError = 245;
inline constexpr int ModuleLoadError = 246;
inline constexpr int GenerationError = 247;
inline constexpr int MaximizationError = 248;
inline constexpr int AudioTestError = 251;
inline constexpr int ResamplingError = 267;
inline constexpr int PlaylistLoadError = 299;
inline constexpr int PlaylistWriteError = 300;
inline constexpr int RecentMenuError = 303;
// A conversion refused because a size passes the RIFF fields (4 GiB).
inline constexpr int InputTooLarge = 370;  // "This file is larger than a wave file can hold (4 GiB):"
inline constexpr int OutputTooLarge = 371; // "The converted file would be larger than a wave file can hold (4 GiB):"
// A conversion refused because another one is writing the same output now.
inline constexpr int OutputInUse = 385; // "Another conversion is writing this file now; it is left as it is:"

// ---- a processing run ----
inline constexpr int OutputExists = 142;
inline constexpr int ConfirmOverwrite = 143;
inline constexpr int NotEnoughDiskSpace = 182;
inline constexpr int ToSolveThat = 229;
inline constexpr int WorkFolderElsewhere = 230;
inline constexpr int ClearSomeTasks = 231;
inline constexpr int OtherOutputSettings = 232;
inline constexpr int EnableAutoDelete = 233;
inline constexpr int DeleteUnusedFiles = 234;
inline constexpr int FilesRemoved = 235; // the list of entries a run dropped
inline constexpr int SameOutputName = 236;
inline constexpr int UnableToDelete = 237;
inline constexpr int Missing = 238; // ": missing "

// ---- start-up ----
inline constexpr int WorkspaceInit = 217; // "Workspace application initialization..."
inline constexpr int LoadingSettings = 218;
inline constexpr int LoadingMainModule = 219;

// ---- the main window ----
inline constexpr int KaraokeGeneration = 179; // "Digital karaoke waveform generation"
inline constexpr int NoWaveFile = 256;        // "No wave file to display in this folder."
inline constexpr int PlaylistEmpty = 257;
inline constexpr int SelectAFolder = 263;
inline constexpr int TickTheFiles = 264;
inline constexpr int FileVanished = 269; // "This file doesn't exist any more ..."

// The file list's column captions, which also name the output choices of
// the same value for screen readers.
inline constexpr int SampleRateColumn = 261;    // "Sample rate"
inline constexpr int BitResolutionColumn = 262; // "Bit resolution"
inline constexpr int OutputModeColumn = 268;    // "Output mode"

// ---- the wave-out player's file messages ----
inline constexpr int UnableToOpenInput = 173; // "Unable to open input file, error code : "
inline constexpr int NotAWaveFile = 174;      // "Not a wave file !"
inline constexpr int FileTypeDescription = 307;
inline constexpr int ClickOn = 344;         // "Click on « "
inline constexpr int ButtonToProceed = 345; // " » button to proceed"

// ---- the playlist document ----
inline constexpr int InsteadOf = 286;
inline constexpr int LoadPlaylist = 290;
inline constexpr int PlaylistFilter = 291;
inline constexpr int SavePlaylistAs = 292;
inline constexpr int Untitled = 293;
inline constexpr int Changed = 294; // " (changed)"
inline constexpr int PlaylistChanged = 295;
inline constexpr int WouldYouSave = 296;
inline constexpr int AllFilesFilter = 297;
inline constexpr int NotValidPlaylist = 298;
inline constexpr int UnableToLoad = 301;
inline constexpr int VersionIs = 327; // "This playlist version is "
inline constexpr int Expected = 328;
inline constexpr int CantBeLoaded = 329;

// ---- the settings dialogs ----
inline constexpr int SelectDestination = 103; // the work-folder chooser's title
inline constexpr int Configuration = 112;
inline constexpr int StereoOutput = 128;
inline constexpr int MonoOutput = 138;
inline constexpr int ZeroLevelDenied = 145; // "Configuration denied: Zero level signal on both channels !"
inline constexpr int NoEffect = 171;        // "No effect applied with these stereo settings !"
inline constexpr int ConfirmSelections = 172;
inline constexpr int GeneralSettings = 193;
inline constexpr int StereoSettings = 200;
inline constexpr int MonoSettings = 201;
inline constexpr int DestinationFolder = 205;
inline constexpr int IfInputIs = 209;      // "If input file name is"
inline constexpr int OutputWillBe = 210;   // "output file name will be :"
inline constexpr int SeeOnTab = 226;       // "See on tab : "
inline constexpr int ReadOnlyDenied = 250; // "Selection denied : destination folder is read only !"

// "This folder cannot be saved as the default setting ..." (a line break in its name)
inline constexpr int FolderNotSavable = 372;

// ---- the custom settings ----
inline constexpr int StartInCurrentFolder = 283; // "Go directly to the current folder on next start"
inline constexpr int StartFolderWillBe = 285;    // "Open folder on start will be "
inline constexpr int AlreadyDefaultFolder = 287; // "Current folder is already the default folder"
inline constexpr int FileNames = 288;            // " file name(s)"
inline constexpr int ResetWindowPositions = 304; // "Initialize windows positions to default"
inline constexpr int RecentListSize = 306;       // "Current playlist list size : "

// ---- the about box ----
inline constexpr int GoToWebSite = 266;

// ---- the drive probe ----
inline constexpr int InsertDisk = 212; // "Insert a disk in the drive and close the door."
inline constexpr int DriveNotAvailable = 215;

// ---- the playlist wizard ----
inline constexpr int WizardTitle = 309;
inline constexpr int SelectStartFolder = 318;
inline constexpr int FileAdded = 319; // " file added to playlist"
inline constexpr int FilesAdded = 320;
inline constexpr int NoFileAdded = 321;
inline constexpr int NoMatchFound = 330; // "No match file found in this folder !"

// ---- the legal warning ----
inline constexpr int LegalWarning = 331;
inline constexpr int LegalTextFirst = 332; // the paragraphs, 332 to 338
inline constexpr int LegalTextLast = 338;
inline constexpr int AlwaysShowWarning = 339;

// ---- the commands that open other windows ----
inline constexpr int EntryGone = 252; // "This file doesn't exist any more and will be removed from the playlist :"
inline constexpr int TooShortForTest = 324; // "Audio test can't be performed on a file shorter than 1 sec."

// ---- the preview and the juke-box ----
inline constexpr int TrialRun = 122; // the preview's caption
inline constexpr int JukeBox = 123;  // the juke-box's caption
inline constexpr int PreviousMarker = 157;
inline constexpr int NextMarker = 158;
inline constexpr int Play = 159;
inline constexpr int StopPlaying = 160;
inline constexpr int PlaySelection = 161;
inline constexpr int SetBeginMarker = 162; // "Set begin selection marker"
inline constexpr int SetEndMarker = 163;   // "Set end selection marker"
inline constexpr int AudioTest = 164;
inline constexpr int Close = 165;
inline constexpr int FastRewind = 166;
inline constexpr int FastForward = 167;
inline constexpr int Timer = 168; // the frame around the clock
inline constexpr int Left = 184;
inline constexpr int Right = 185;
inline constexpr int PlayMode = 186;
inline constexpr int PlayAllTracks = 187;
inline constexpr int PlayTrack = 188;
inline constexpr int Loop = 189; // after a count of 1
inline constexpr int ContinuousLoop = 190;
inline constexpr int PreviousTrack = 254;
inline constexpr int NextTrack = 255;
inline constexpr int TrackTime = 259;
inline constexpr int SecondsUnit = 346;     // " sec", after a number of seconds
inline constexpr int Loops = 347;           // after a count above 1
inline constexpr int ClockDigitStyle = 348; // what the clock's two-position switch chooses

// ---- the media control's failures (SoundErrorTexts) ----
inline constexpr int MediaNoFileOpen = 350;
inline constexpr int MediaUnknownCommand = 351;
inline constexpr int MediaHardware = 352;
inline constexpr int MediaNoSuchDevice = 353;
inline constexpr int MediaOutOfMemory = 354;
inline constexpr int MediaFileNotFound = 355;
inline constexpr int MediaDeviceNotReady = 356; // "The sound device cannot be opened now."
inline constexpr int MediaInvalidFile = 357;    // "The file cannot be played on this media device."
inline constexpr int MediaFileRead = 358;
inline constexpr int MediaUnknownError = 359;

// ---- the wave-out layer's failures (SoundErrorTexts), shown by the preview ----
inline constexpr int WaveOutNoError = 373;
inline constexpr int WaveOutError = 374;
inline constexpr int WaveOutNoDevice = 375; // "No sound output device is available."
inline constexpr int WaveOutBusy = 376;
inline constexpr int WaveOutInvalidHandle = 377;
inline constexpr int WaveOutNoMemory = 378;
inline constexpr int WaveOutInvalidParam = 379;
inline constexpr int WaveOutDeviceLost = 380;
inline constexpr int WaveOutBadFormat = 381;
inline constexpr int WaveOutStillPlaying = 382;
inline constexpr int WaveOutUnprepared = 383;
inline constexpr int WaveOutUnknownError = 384;

// The product's description under its name (the start-up window, the about box).
inline constexpr int ProductDescription = 360; // "Turns stereo recordings into karaoke versions"

} // namespace shared::txt
