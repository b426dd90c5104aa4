// Ids of the string table entries the extraction side shows (their texts are
// in resources/strings.h).
#pragma once

// Each value is the number beside the same symbol in MRV_STRING_TABLE, which is the id handed to
// PlatformLoadString. The reporter compares against four of them to count refused names apart.
enum StringId {
    IdReplaceQuestion = 82,
    IdVolumePrompt = 83,
    IdStoredPathQuestion = 84,
    IdExtracting = 85,
    IdBadHeader = 204,
    IdCannotOpen = 205,
    IdCannotRead = 206,
    IdCrcError = 208,
    IdFolderLeft = 209,
    IdOutOfMemory = 212,
    IdCannotCreateFile = 221,
    IdCannotWrite = 222,
    IdCannotCreateFolder = 223,
    IdCannotSetAttributes = 224,
    IdPlainText = 225,
    IdNotAnArchive = 226,
    IdWrongPassword = 227,
    IdLeavesDestination = 228,
    IdNoModel = 229,
    IdUnsafeName = 230,
    IdNameTooLong = 231,
    IdNameNotConverted = 234,
    IdPathNotRepresentable = 235,
    IdFolderIsFile = 236,
    IdNoSuchDrive = 237,
    IdProgramNotWritten = 238,
    IdProgramOutside = 239,
};
