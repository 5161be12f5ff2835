// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Every text of the main window that the user reads, in French as the front panel has always
// been: captions and hints of the components, the acquisition states of the status bar, the save
// dialog and the reasons it gives. UTF-8; the window turns them into QStrings.
namespace torvane::texts {

inline constexpr char kCaption[] = "Oscilloscope sur port parallèle - J.Varmonde / 05 / 2001";

// Front panel: group captions, button captions and hints.
inline constexpr char kVoltsParDivision[] = "Volts / Div";
inline constexpr char kMsParDivision[] = "mS / Div";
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

// Saving the screen: the dialog's title and formats, and why a file could not be written. The
// quotes and the colon take no-break spaces, as French typography wants.
inline constexpr char kSaveDialogTitle[] = "Enregistrer l'écran";
inline constexpr char kPngFormat[] = "Image PNG (*.png)";
inline constexpr char kCsvFormat[] = "Trame CSV (*.csv)";
inline constexpr char kCannotSave[] =
    "Impossible d'enregistrer \u00AB\u00A0%1\u00A0\u00BB\u00A0: %2";
inline constexpr char kUnknownExtension[] =
    "choisissez un nom en .png pour l'image ou en .csv pour la trame";
// Why a file could not be written, from the error number the file writer gives: "permission
// refusée", "plus de place sur le disque"...
QString raisonEnFrancais(int errorNumber);

} // namespace torvane::texts
