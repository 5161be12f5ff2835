// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include <QString>

// Every text of the main window that the user reads, in French as the front panel has always
// been: captions and hints of the components, the acquisition states of the status bar, the save
// dialog and the reasons it gives, the measurement window, the context menu and the help. UTF-8;
// the window turns them into QStrings.
namespace torvane {

// A text of this file, or one of the core's, as the window shows it.
inline QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace torvane

namespace torvane::texts {

inline constexpr char kCaption[] = "Oscilloscope sur port parallèle - J.Varmonde / 05 / 2001";

// Front panel: group captions, button captions and hints.
inline constexpr char kVoltsParDivision[] = "Volts / Div";
inline constexpr char kMsParDivision[] = "mS / Div";
// The time base's caption in the rolling display from 1 s a division on.
inline constexpr char kSParDivision[] = "S / Div";
inline constexpr char kPosition[] = "Position";
inline constexpr char kEchantillonnage[] = "Echantillonnage en Secondes";
inline constexpr char kSynchro[] = "Synchro trace en Volts";
inline constexpr char kCapture[] = "Capture";
inline constexpr char kMemorise[] = "Mém";
inline constexpr char kQuitter[] = "Quitter";
inline constexpr char kHintLevelStrip[] = "Caler la trace et mesurer le niveau de crête";
inline constexpr char kHintDiminuer[] = "Diminuer le niveau";
inline constexpr char kHintAugmenter[] = "Augmenter le niveau";
inline constexpr char kHintPositionZero[] = "Position 0";
inline constexpr char kHintEchantillonnage[] = "Augmenter ou diminuer le temps de mesure";
inline constexpr char kHintFront[] = "Front montanf ou descendant";
inline constexpr char kHintSynchro[] = "Caler la trace";
inline constexpr char kHintCapture[] = "Pause";
inline constexpr char kHintQuitter[] = "Quitter";

// Status bar panel 4: what the scope is doing.
inline constexpr char kLecture[] = " Lecture";
inline constexpr char kPause[] = " Pause ";
inline constexpr char kMesure[] = " Mesure ";
// In place of the three above while the Normal or single-shot trigger waits for a frame.
inline constexpr char kAttente[] = " Attente ";

// Saving the screen: the dialog's title and formats, and why a file could not be written. The
// quotes and the colon take no-break spaces, as French typography wants.
inline constexpr char kSaveDialogTitle[] = "Enregistrer l'écran";
inline constexpr char kSaveSpectrumTitle[] = "Enregistrer le spectre";
inline constexpr char kPngFormat[] = "Image PNG (*.png)";
inline constexpr char kCsvFormat[] = "Trame CSV (*.csv)";
inline constexpr char kSessionFormat[] = "Session sigrok (*.sr)";
inline constexpr char kCannotSave[] =
    "Impossible d'enregistrer \u00AB\u00A0%1\u00A0\u00BB\u00A0: %2";
inline constexpr char kUnknownExtension[] =
    "choisissez un nom en .png pour l'image, en .csv ou en .sr pour la trame";
inline constexpr char kUnknownSpectrumExtension[] =
    "choisissez un nom en .png pour l'image, en .csv pour le spectre";
// The name the save dialog proposes, before the format's extension: the local date and time.
inline constexpr char kProposedName[] = "torvane-%1";
// Opening a reference trace: the dialog's title and formats, and the box of a refused file, whose
// reason comes from the core (core_texts.h).
inline constexpr char kOpenDialogTitle[] = "Ouvrir une trace de référence";
inline constexpr char kReferenceFormats[] = "Traces de référence (*.csv *.sr)";
inline constexpr char kAllFiles[] = "Tous les fichiers (*)";
inline constexpr char kCannotOpen[] = "Impossible d'ouvrir \u00AB\u00A0%1\u00A0\u00BB\u00A0: %2";
// The measurement window: its title, its groups, the labels of its values, and the interval
// between samples the times are measured with: the frame's own, or the one the time base presumes
// when the frame was not timed (%1, in microseconds).
inline constexpr char kMesures[] = "Mesures";
inline constexpr char kGroupeTension[] = "Tension";
inline constexpr char kGroupeTemps[] = "Temps";
inline constexpr char kGroupeCurseurs[] = "Curseurs";
inline constexpr char kVmax[] = "Vmax";
inline constexpr char kVmin[] = "Vmin";
inline constexpr char kVcc[] = "Vcc";
inline constexpr char kVmoy[] = "Vmoy";
inline constexpr char kVeff[] = "Veff";
inline constexpr char kFrequence[] = "Fréquence";
inline constexpr char kPeriode[] = "Période";
inline constexpr char kRapportCyclique[] = "Rapport cyclique";
inline constexpr char kEchantillon[] = "Échantillon";
inline constexpr char kVT1[] = "V(T1)";
inline constexpr char kVT2[] = "V(T2)";
inline constexpr char kDeltaV[] = "ΔV";
inline constexpr char kCurseursDeTension[] = "Curseurs de tension";
inline constexpr char kV1[] = "V1";
inline constexpr char kV2[] = "V2";
inline constexpr char kV2MoinsV1[] = "V2 − V1";
inline constexpr char kIntervalleMesure[] = "%1 µs mesurés";
// A paced frame's interval, and its late samples (%2).
inline constexpr char kIntervalleCadence[] = "%1 µs, %2 en retard";
inline constexpr char kIntervalleSuppose[] = "%1 µs supposés";
// The main window's context menu: the program's actions beyond the front panel, each beside its
// key. The measurement window's entry is its title, kMesures.
inline constexpr char kMenuEnregistrer[] = "Enregistrer l'écran…";
inline constexpr char kMenuCopier[] = "Copier l'écran";
inline constexpr char kMenuOuvrir[] = "Ouvrir une trace de référence…";
inline constexpr char kAide[] = "Aide";
// The help that F1 shows: what the mouse and the keys do, on the screen, on the level strip and
// in the windows, and where the context menu opens. Plain text, a line for each action; the
// colons take no-break spaces, as French typography wants.
inline constexpr char kTexteAide[] =
    "Écran\n"
    "Clic gauche\u00A0: place le curseur de temps T1.\n"
    "Clic droit\u00A0: place le curseur de temps T2.\n"
    "Maj+clic gauche, Maj+clic droit\u00A0: placent les curseurs de tension V1 et V2 au niveau "
    "de la ligne cliquée, tant qu'ils sont affichés (\u00AB\u00A0Curseurs de tension\u00A0\u00BB "
    "dans la fenêtre \u00AB\u00A0Mesures\u00A0\u00BB).\n"
    "Clic du milieu\u00A0: redessine l'écran.\n"
    "\n"
    "Bande de niveau, à gauche de l'écran\n"
    "Glisser\u00A0: règle le niveau de déclenchement\u00A0; ensuite, les flèches déplacent le "
    "curseur du niveau.\n"
    "\n"
    "Fenêtres\n"
    "Ctrl+S\u00A0: enregistre l'image de l'écran ou la trame.\n"
    "Ctrl+C\u00A0: copie l'image de l'écran (dans un champ de texte, le texte sélectionné).\n"
    "Ctrl+O\u00A0: ouvre une trace de référence.\n"
    "Ctrl+M\u00A0: ouvre ou ferme la fenêtre \u00AB\u00A0Mesures\u00A0\u00BB.\n"
    "Ctrl+D\u00A0: ouvre ou ferme la fenêtre \u00AB\u00A0Déclenchement\u00A0\u00BB.\n"
    "Ctrl+F\u00A0: ouvre ou ferme la fenêtre \u00AB\u00A0Spectre\u00A0\u00BB.\n"
    "F1\u00A0: cette aide.\n"
    "Ces touches agissent depuis chaque fenêtre du programme.\n"
    "Échap\u00A0: ferme la fenêtre \u00AB\u00A0Mesures\u00A0\u00BB, "
    "\u00AB\u00A0Déclenchement\u00A0\u00BB ou \u00AB\u00A0Spectre\u00A0\u00BB qui a le "
    "clavier.\n"
    "\n"
    "Fenêtre \u00AB\u00A0Spectre\u00A0\u00BB\n"
    "Clic sur le tracé\u00A0: place le curseur, qui lit la fréquence et le niveau.\n"
    "Ctrl+S\u00A0: y enregistre le spectre en CSV ou son image.\n"
    "\n"
    "Menu contextuel\n"
    "Clic droit sur le fond du panneau avant, ses cadres ou ses afficheurs, touche Menu ou "
    "Maj+F10\u00A0: ouvre le menu de ces commandes, chacune avec sa touche.";

// The trigger window: its title, its groups and choices, its buttons and its state light.
inline constexpr char kDeclenchement[] = "Déclenchement";
inline constexpr char kGroupeMode[] = "Mode";
inline constexpr char kAuto[] = "Auto";
inline constexpr char kNormal[] = "Normal";
inline constexpr char kMonocoup[] = "Monocoup";
inline constexpr char kDefilement[] = "Défilement";
inline constexpr char kGroupeRegle[] = "Règle";
inline constexpr char kFranchissement[] = "Franchissement";
inline constexpr char kEgaliteStricte[] = "Égalité stricte";
inline constexpr char kGroupeReglages[] = "Réglages";
inline constexpr char kRejectionDuBruit[] = "Réjection du bruit";
inline constexpr char kPositionDeclenchement[] = "Position";
inline constexpr char kNiveauAuMilieu[] = "Niveau au milieu";
inline constexpr char kForcer[] = "Forcer";
inline constexpr char kDeclenche[] = "Déclenché";
inline constexpr char kEnAttente[] = "En attente";

// The spectrum window: its title, its settings and their choices, its readouts' captions, what it
// says in the rolling display, and what its save dialog offers.
inline constexpr char kSpectre[] = "Spectre";
inline constexpr char kGroupeReglagesSpectre[] = "Réglages";
inline constexpr char kFenetrePonderation[] = "Fenêtre";
inline constexpr char kHann[] = "Hann";
inline constexpr char kRectangulaire[] = "Rectangulaire";
inline constexpr char kFlatTop[] = "Flat-top";
inline constexpr char kBlackmanHarris[] = "Blackman-Harris";
inline constexpr char kMoyennage[] = "Moyennage";
inline constexpr char kSansMoyennage[] = "Aucun";
inline constexpr char kTramesMoyennees[] = "%1 trames";
inline constexpr char kMaintienCretes[] = "Maintien des crêtes";
inline constexpr char kRemiseAZero[] = "Remise à zéro";
inline constexpr char kSansContinu[] = "Sans composante continue";
inline constexpr char kEchelleNiveau[] = "Échelle";
inline constexpr char kNiveauDbv[] = "dBV";
inline constexpr char kNiveauVeff[] = "V eff";
inline constexpr char kFrequenceLog[] = "Fréquence logarithmique";
inline constexpr char kTraceMemorisee[] = "Trace mémorisée";
inline constexpr char kGroupeLectures[] = "Lectures";
inline constexpr char kPic[] = "Pic";
inline constexpr char kNiveauPic[] = "Niveau";
inline constexpr char kHarmoniques[] = "Harmoniques";
inline constexpr char kDht[] = "DHT";
inline constexpr char kCurseurSpectre[] = "Curseur";
inline constexpr char kSansSpectreEnDefilement[] =
    "Le défilement n'a pas de spectre\u00A0: il n'a pas de trame.";
// The units of the plot's axes, beside their labels.
inline constexpr char kUniteFrequence[] = "Hz";
inline constexpr char kSpectreCsvFormat[] = "Spectre CSV (*.csv)";
inline constexpr char kNomProposeSpectre[] = "torvane-spectre-%1";

// Why a file could not be written, from the error number the file writer gives: "permission
// refusée", "plus de place sur le disque"...
QString raisonEnFrancais(int errorNumber);

// Why a reference trace was not taken, for the error box and for the command line alike: the
// file's name, given as the bytes the system call was given, shown as printableName shows it,
// and the core's reason.
QString impossibleDOuvrir(const std::string& nameBytes, const std::string& refusal);

} // namespace torvane::texts
