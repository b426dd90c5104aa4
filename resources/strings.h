/* The program's string table, in one place for both builds: resources/strings.rc
   makes the Win32 STRINGTABLE of it, platform/posix/ the native lookup. Texts are CP1252 bytes written as octal escapes so that
   neither compiler depends on a source code page:
   \340 a-grave, \351 e-acute, \350 e-grave, \260 degree sign. */
#ifndef MRV_RESOURCES_STRINGS_H
#define MRV_RESOURCES_STRINGS_H

/* 237 (a drive letter where the destination has none) is missing on purpose:
   only mrvx on Linux meets it, with its English table; the stub, whose file
   must stay under 64 KiB, never does. */
#define MRV_STRING_TABLE(X) \
    X(81, "&Ok") \
    X(82, "Ce dossier contient d\351j\340 un fichier appel\351 '%s'") \
    X(83, "Cette archive \351tant en multi-volume, veuillez ins\351rer le volume N\260 %i pour continuer.\nVolume suivant : [%s]") \
    X(84, "Certains des fichiers \340 extraire contiennent un chemin complet. \nVoulez-vous utiliser ce chemin, plut\364t que celui que vous avez s\351l\351ctionn\351 auparavant ?") \
    X(85, "Extraction de %s") \
    X(204, "Mauvais Header") \
    X(205, "Impossible d'ouvrir %s") \
    X(206, "Impossible de continuer \340 lire fichier") \
    X(208, "%s Erreur CRC !") \
    X(209, "%s non supprim\351.") \
    X(212, "M\351moire satur\351e") \
    X(219, "Choisissez un r\351pertoire pour extraire vos fichiers") \
    X(221, "Impossible de cr\351er le fichier %s dans le repertoire sp\351cifi\351.\nV\351rifier que le lecteur de destination ne soit pas prot\351g\351 en \351criture.") \
    X(222, "Impossible de continuer \340 extraire le fichier.\nV\351rifier que le lecteur de destination ne soit pas plein.") \
    X(223, "Impossible de cr\351er le r\351pertoire %s") \
    X(224, "Impossible de changer les attributs du fichier [%s] !") \
    X(225, "%s") \
    X(226, "[%s]\nn'est pas une archive MARVOK !") \
    X(227, "Impossible d'extraire correctement le fichier !\nEtes vous sur d'avoir saisie le bon mot de passe ?") \
    X(228, "Le fichier %s sortirait du r\351pertoire de destination : il n'est pas extrait.") \
    X(229, "Impossible de d\351compresser le fichier %s : il poursuit un mod\350le qui n'a pas \351t\351 construit.") \
    X(230, "Nom impossible sous Windows, fichier ignor\351 : %s") \
    X(231, "Nom trop long, fichier ignor\351 : %s") \
    X(232, "Options de la ligne de commande :\n\n/S\tsans fen\352tre ni question ; un fichier existant est gard\351 (sauf avec /Y)\n/D=dossier\tdossier de destination : le reste de la ligne\n/Y\tremplace les fichiers existants sans demander\n/N\textrait seulement : aucun programme n'est lanc\351\n/?\tcette liste\n\nCode de sortie : 0 r\351ussite, 1 avertissement, 2 erreur.") \
    X(233, "L'extraction n'est pas termin\351e. Voulez-vous l'arr\352ter ?\nLe fichier en cours d'extraction restera incomplet ; un fichier qu'il devait remplacer reste tel qu'il \351tait.") \
    X(234, "Le nom %s ne s'\351crit pas en caract\350res de ce syst\350me : le fichier n'est pas extrait.") \
    X(235, "Le chemin %s ne peut pas s'\351crire dans le jeu de caract\350res de ce syst\350me (il faut Windows 10 version 1903 ou plus r\351cent) : rien n'est extrait.") \
    X(236, "%s est un fichier : dossier non cr\351\351.") \
    X(238, "%s non extrait : il n'est pas lanc\351.") \
    X(239, "%s hors de la destination : non lanc\351.")

#endif
