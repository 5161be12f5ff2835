// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of the core that the user reads, in French as the front panel: the message of a
// refused port access, the labels of the measurement readout around its numbers, and why a file
// opened as a reference trace is refused. UTF-8.
namespace torvane::texts {

inline constexpr char kInstructionPrivilegiee[] = "Instruction privilégiée";

// Status-bar panels 0 to 3: "T1 = 1,5", "T2 = 4", "T2 - T1 =  2,5 mS", "F = 400 Hz ".
inline constexpr char kReadoutT1[] = "T1 = ";
inline constexpr char kReadoutT2[] = "T2 = ";
inline constexpr char kReadoutDifference[] = "T2 - T1 =  ";
inline constexpr char kReadoutMs[] = " mS";
// The rolling display's times, in seconds: "T1 = 1,50 s".
inline constexpr char kReadoutSeconds[] = " s";
inline constexpr char kReadoutF[] = "F = ";
inline constexpr char kReadoutHz[] = " Hz ";
// In place of a value that cannot be given: the frequency when both cursors stand in one column,
// a measure that the frame does not have.
inline constexpr char kNoValue[] = "----";

// Why a file opened as a reference trace is refused: the end of "Impossible d'ouvrir « … » : ".
// %1, %2 and %3 stand for the numbers and the quoted texts that filled() puts in.
inline constexpr char kFichierVide[] = "le fichier est vide";
inline constexpr char kPasUneTrame[] =
    "ce n'est ni une trame CSV de TORVANE ni une session sigrok\u00A0: une trame CSV commence par "
    "la ligne \u00AB\u00A0sample,time_ms,value,volts\u00A0\u00BB ou "
    "\u00AB\u00A0frame,sample,time_ms,value,volts\u00A0\u00BB";
// The header as a spreadsheet saves it under French or German settings.
inline constexpr char kPointsVirgules[] =
    "les colonnes sont séparées par des points-virgules\u00A0: une trame CSV de TORVANE les sépare "
    "par des virgules, avec un point avant les décimales";
inline constexpr char kAucunEchantillon[] = "elle ne contient aucun échantillon";
inline constexpr char kTropDEchantillons[] = "elle contient plus de %1 échantillons";
inline constexpr char kAutreFrequence[] =
    "la fréquence d'échantillonnage est de %1 Hz, pas de %2 Hz";
inline constexpr char kSansFrequence[] = "elle n'a pas une fréquence d'échantillonnage de %1 Hz";
inline constexpr char kALaLigne[] = "%1 (ligne %2)";
// A gap of a sample or more in the times, where a rolling display saved while held up has one.
inline constexpr char kEchantillonsManquants[] =
    "il manque des échantillons avant la ligne %1, venue %2 ms après la précédente\u00A0: ceux "
    "d'une trame se suivent sans interruption toutes les 2/38 ms, et un défilement interrompu n'en "
    "est pas une";
inline constexpr char kColonnesManquantes[] = "la ligne %1 n'a pas les %2 colonnes de l'en-tête";
// Most often a number written with a decimal comma.
inline constexpr char kColonnesEnTrop[] =
    "la ligne %1 a plus de colonnes que les %2 de l'en-tête\u00A0: les décimales s'écrivent après "
    "un point, pas une virgule";
inline constexpr char kNumeroDeTrame[] =
    "le numéro de trame %1 (ligne %2) n'est pas un nombre entier";
inline constexpr char kEchantillonHorsRang[] =
    "la ligne %1 devrait porter l'échantillon %2, elle porte %3";
inline constexpr char kTempsPasUnNombre[] =
    "le temps %1 (ligne %2) n'est pas un nombre\u00A0: il s'écrit en millisecondes, avec un point "
    "avant les décimales";
inline constexpr char kValeurPasUnNombre[] =
    "la valeur %1 (ligne %2) n'est pas un nombre\u00A0: il faut un nombre entier de %3 à %4";
inline constexpr char kValeurPasEntiere[] =
    "la valeur %1 (ligne %2) n'est pas un nombre entier\u00A0: il faut un nombre entier de %3 à %4";
inline constexpr char kArchiveAbimee[] = "l'archive ZIP est abîmée";
inline constexpr char kPasUneSession[] = "c'est une archive ZIP, pas une session sigrok";
inline constexpr char kEntreeAbimee[] = "l'entrée %1 de la session est abîmée";
inline constexpr char kEntreeChiffree[] = "l'entrée %1 de la session est chiffrée";
inline constexpr char kEntreeCompressee[] =
    "l'entrée %1 de la session est compressée par une méthode que TORVANE ne lit pas (méthode %2)";
inline constexpr char kEntreeTropGrosse[] = "l'entrée %1 de la session est trop grosse (%2 octets)";
inline constexpr char kEchantillonsCoupes[] =
    "l'entrée %1 de la session a %2 octets, pas un nombre entier d'échantillons de %3 octets";
inline constexpr char kLigneDeCles[] =
    "la ligne %1 de l'entrée \u00AB\u00A0metadata\u00A0\u00BB de la session, %2, n'est ni un "
    "[groupe] ni une clé=valeur dans un groupe";
inline constexpr char kAutreVersion[] =
    "la session sigrok est de version %1\u00A0: seule la version %2 est lue";
inline constexpr char kUnSeulAppareil[] = "la session doit venir d'un seul appareil, [device 1]";
inline constexpr char kFrequenceAbsente[] =
    "la session ne donne pas sa fréquence d'échantillonnage";
inline constexpr char kFrequencePasUnNombre[] =
    "la fréquence d'échantillonnage %1 n'est pas un nombre";
inline constexpr char kVoiesAnalogiques[] =
    "la session doit avoir une voie analogique et une seule, elle en a %1";
inline constexpr char kNombreDeVoiesPasEntier[] =
    "le nombre de voies analogiques %1 n'est pas un nombre entier positif";
inline constexpr char kNombreDeVoiesTropGrand[] =
    "le nombre de voies analogiques %1 est trop grand\u00A0: la session doit en avoir une et une "
    "seule";
inline constexpr char kNombreDeVoiesAbsent[] =
    "la session nomme des voies analogiques sans en donner le nombre (total analog)";
inline constexpr char kVoieSansNom[] =
    "la session déclare une voie analogique sans lui donner de nom";
inline constexpr char kVoiesNommees[] = "la session déclare une voie analogique mais en nomme %1";
inline constexpr char kEchantillonPasUnNombre[] = "l'échantillon %1 n'est pas un nombre";
inline constexpr char kFichierAbsent[] = "le fichier n'existe pas";
inline constexpr char kTropDeLiens[] = "trop de liens symboliques dans le chemin";
// The system's reasons, which the window also gives for a file it could not write.
inline constexpr char kPermissionRefusee[] = "permission refusée";
inline constexpr char kPasUnDossierDuChemin[] = "un élément du chemin n'est pas un dossier";
inline constexpr char kNomTropLong[] = "le nom est trop long";
inline constexpr char kErreurEntreeSortie[] = "erreur d'entrée-sortie sur le disque";
inline constexpr char kErreurSysteme[] = "erreur système %1";

inline constexpr char kCestUnDossier[] = "c'est un dossier";
inline constexpr char kPasUnFichierOrdinaire[] = "ce n'est pas un fichier ordinaire";
inline constexpr char kFichierTropGros[] = "le fichier est trop gros pour une trace de référence";

} // namespace torvane::texts
