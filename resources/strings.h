/* The program's messages, in one place: each has one symbol (the core's
   StringId), one number (its string-table id), where it is needed, its French
   text (the program's own, made into the Win32 STRINGTABLE by
   resources/strings.rc and into the native lookup by platform/posix/) and the
   English words of the console tools. A %s, %i or %d stands for the same
   argument in both languages.

   The French texts are CP1252 bytes written as octal escapes so that neither
   compiler depends on a source code page: \340 a-grave, \351 e-acute,
   \350 e-grave, \260 degree sign. The English ones are plain ASCII.

   Where: STUB, in the self-extractor's table; TOOLS, in the tools' alone: the
   stub, whose file must stay under 64 KiB, never meets 237 (a drive letter
   where the destination has none; only mrvx on Linux does). */
#ifndef MRV_RESOURCES_STRINGS_H
#define MRV_RESOURCES_STRINGS_H

/* An X-macro: define X(symbol, number, where, french, english) and expand the table to get one
   item per message. Every line but the last must end with a backslash, so no comment can sit
   inside it. Adjacent English literals such as "...folder " "chosen before?" join into one string.
   The conversions must agree between languages; 83 holds %i before %s in both, and the formatter
   fills %i from the message's number and %s from its text whatever their order. */
#define MRV_STRING_TABLE(X)\
    X(IdOk, 81, STUB,\
      "&Ok",\
      "OK")\
    X(IdReplaceQuestion, 82, STUB,\
      "Ce dossier contient d\351j\340 un fichier appel\351 '%s'",\
      "This folder already holds a file named '%s'")\
    X(IdVolumePrompt, 83, STUB,\
      "Cette archive \351tant en multi-volume, veuillez ins\351rer le volume N\260 %i pour continuer.\nVolume suivant : [%s]",\
      "This archive spans several volumes: provide volume %i to go on.\nNext volume: %s")\
    X(IdStoredPathQuestion, 84, STUB,\
      "Certains des fichiers \340 extraire contiennent un chemin complet. \nVoulez-vous utiliser ce chemin, plut\364t que celui que vous avez s\351l\351ctionn\351 auparavant ?",\
      "Some files to extract carry a full path.\nUse that path rather than the folder " "chosen before?")\
    X(IdExtracting, 85, STUB,\
      "Extraction de %s",\
      "Extracting %s")\
    X(IdBoxTitle, 86, STUB,\
      "MARVOK",\
      "MARVOK")\
    X(IdQuestionTitle, 87, STUB,\
      "Quillmont",\
      "Quillmont")\
    X(IdVersionNotice, 88, STUB,\
      "The version of header isn't supported by this version of MARVOK.\nPlease download a more recent version of MARVOK!!",\
      "The version of header isn't supported by this version of MARVOK.\nPlease download a more recent version of MARVOK!!")\
    X(IdBadHeader, 204, STUB,\
      "Mauvais Header",\
      "damaged header")\
    X(IdCannotOpen, 205, STUB,\
      "Impossible d'ouvrir %s",\
      "cannot open %s")\
    X(IdCannotRead, 206, STUB,\
      "Impossible de continuer \340 lire fichier",\
      "cannot go on reading the file")\
    X(IdCrcError, 208, STUB,\
      "%s Erreur CRC !",\
      "%s: CRC error")\
    X(IdFolderLeft, 209, STUB,\
      "%s non supprim\351.",\
      "the temporary folder %s could not be removed")\
    X(IdOutOfMemory, 212, STUB,\
      "M\351moire satur\351e",\
      "out of memory")\
    X(IdChooseFolderTitle, 219, STUB,\
      "Choisissez un r\351pertoire pour extraire vos fichiers",\
      "Choose a folder to extract the files into")\
    X(IdCannotCreateFile, 221, STUB,\
      "Impossible de cr\351er le fichier %s dans le repertoire sp\351cifi\351.\nV\351rifier que le lecteur de destination ne soit pas prot\351g\351 en \351criture.",\
      "cannot create the file %s in the destination folder.\nCheck that the destination " "is not write-protected.")\
    X(IdCannotWrite, 222, STUB,\
      "Impossible de continuer \340 extraire le fichier.\nV\351rifier que le lecteur de destination ne soit pas plein.",\
      "cannot go on writing the file.\nCheck that the destination is not full.")\
    X(IdCannotCreateFolder, 223, STUB,\
      "Impossible de cr\351er le r\351pertoire %s",\
      "cannot create the folder %s")\
    X(IdCannotSetAttributes, 224, STUB,\
      "Impossible de changer les attributs du fichier [%s] !",\
      "cannot change the attributes of %s")\
    X(IdPlainText, 225, STUB,\
      "%s",\
      "%s")\
    X(IdNotAnArchive, 226, STUB,\
      "[%s]\nn'est pas une archive MARVOK !",\
      "%s\nis not an archive")\
    X(IdWrongPassword, 227, STUB,\
      "Impossible d'extraire correctement le fichier !\nEtes vous sur d'avoir saisie le bon mot de passe ?",\
      "a file did not come out right.\nWas the password the right one?")\
    X(IdLeavesDestination, 228, STUB,\
      "Le fichier %s sortirait du r\351pertoire de destination : il n'est pas extrait.",\
      "%s would land outside the destination folder: not extracted")\
    X(IdNoModel, 229, STUB,\
      "Impossible de d\351compresser le fichier %s : il poursuit un mod\350le qui n'a pas \351t\351 construit.",\
      "cannot decode %s: it goes on with a model that was never built")\
    X(IdUnsafeName, 230, STUB,\
      "Nom impossible sous Windows, fichier ignor\351 : %s",\
      "%s names a device or a stream, ends with a dot or a space, or holds a character " "no Windows name may hold: not extracted")\
    X(IdNameTooLong, 231, STUB,\
      "Nom trop long, fichier ignor\351 : %s",\
      "name too long, entry passed over: %s")\
    X(IdSwitchesText, 232, STUB,\
      "Options de la ligne de commande :\n\n/S\tsans fen\352tre ni question ; un fichier existant est gard\351 (sauf avec /Y)\n/D=dossier\tdossier de destination : le reste de la ligne\n/Y\tremplace les fichiers existants sans demander\n/N\textrait seulement : aucun programme n'est lanc\351\n/?\tcette liste\n\nCode de sortie : 0 r\351ussite, 1 avertissement, 2 erreur.",\
      "Command-line options:\n\n/S\tno window and no question; an existing file is kept " "(unless /Y)\n/D=folder\tdestination folder: the rest of the line\n/Y\treplace " "existing files without asking\n/N\textract only: no program is started\n/?\tthis " "list\n\nExit code: 0 success, 1 warning, 2 error.")\
    X(IdStopQuestion, 233, STUB,\
      "L'extraction n'est pas termin\351e. Voulez-vous l'arr\352ter ?\nLe fichier en cours d'extraction restera incomplet ; un fichier qu'il devait remplacer reste tel qu'il \351tait.",\
      "The extraction is not finished. Do you want to stop it?\nThe file being extracted " "stays incomplete; a file it was to replace stays as it was.")\
    X(IdNameNotConverted, 234, STUB,\
      "Le nom %s ne s'\351crit pas en caract\350res de ce syst\350me : le fichier n'est pas extrait.",\
      "name not valid in the archive's code page, entry passed over: %s")\
    X(IdPathNotRepresentable, 235, STUB,\
      "Le chemin %s ne peut pas s'\351crire dans le jeu de caract\350res de ce syst\350me (il faut Windows 10 version 1903 ou plus r\351cent) : rien n'est extrait.",\
      "the path %s cannot be written in this system's character set (Windows 10 version 1903 or later is needed): nothing is extracted")\
    X(IdFolderIsFile, 236, STUB,\
      "%s est un fichier : dossier non cr\351\351.",\
      "%s is an existing file: no folder is made in its place and the file stays as it " "is")\
    X(IdNoSuchDrive, 237, TOOLS,\
      "%s d\351signe un lecteur, et ce syst\350me n'en a pas : fichier non extrait.",\
      "%s names a drive, and this system has none: not extracted")\
    X(IdProgramNotWritten, 238, STUB,\
      "%s non extrait : il n'est pas lanc\351.",\
      "the program %s was not extracted by this run: it is not started")\
    X(IdProgramOutside, 239, STUB,\
      "%s hors de la destination : non lanc\351.",\
      "the program %s is not inside the destination folder: it is not started")

#endif
