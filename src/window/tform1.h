// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/frame_timing.h"
#include "core/acquisition/port.h"
#include "core/acquisition/roll_recorder.h"
#include "core/acquisition/roll_sampler.h"
#include "core/acquisition/roll_time_base.h"
#include "core/acquisition/timed_frame_driver.h"
#include "core/acquisition/trigger.h"
#include "core/display/voltage_cursors.h"
#include "core/files/frame_reading.h"
#include "core/measure/frame_measures.h"
#include "core/scope_state.h"
#include "core/text/number_format.h"
#include "ports/monotonic_clock.h"
#include "window/file_dialogs.h"
#include "window/window_texts.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QAction>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

namespace torvane {

class ClickablePanel;
class ContextMenu;
class FourierWindow;
class LevelStripView;
class MeasuresWindow;
class ReadoutPanel;
class ScreenView;
class SpeedButton;
class SpinEdit;
class StatusBar;
class TriggerWindow;
enum class EtatSynchro;

// What the window is asked at start: how frames are sampled, paced and timed, whether the
// measurement window opens with it (--measurements), and the trigger.
struct WindowOptions {
    TimedFrameDriver::Options frames{};
    bool measurements = false;
    // --trigger, and --edge, --trigger-rule, --hysteresis, --trigger-position in synchro.
    ModeSynchro mode = ModeSynchro::Auto;
    Synchro synchro{};
    // --level, in converter steps: set as a move of TrackBar5 would, its marker drawn from the
    // strip's first drawing on.
    std::optional<std::int32_t> niveau{};
    bool fenetreDeclenchement = false; // --trigger-window: the "Déclenchement" window at start
    bool fenetreSpectre = false;       // --spectrum: the "Spectre" window at start
};

// The main window: the screen, the level strip, the front panel and the status bar, with every
// handler of their events, the display loop and the acquisition of frames.
class TForm1 final : public QWidget {
    Q_OBJECT

public:
    TForm1(Port& port, const WindowOptions& options, QWidget* parent = nullptr);
    ~TForm1() override;

    // The components, in the order of the window's stored layout.
    QFrame* Panel1;
    StatusBar* StatusBar1;
    ScreenView* Image1;
    QFrame* Panel5;
    QGroupBox* GroupBox2;
    ReadoutPanel* Panel4;
    QPushButton* Button3;
    QPushButton* Button4;
    QGroupBox* GroupBox1;
    ReadoutPanel* Panel3;
    QPushButton* Button1;
    QPushButton* Button2;
    QGroupBox* GroupBox3;
    QSlider* TrackBar4;
    QGroupBox* GroupBox4;
    QSlider* TrackBar1;
    ReadoutPanel* Panel6;
    QGroupBox* GroupBox5;
    QSlider* TrackBar5;
    ReadoutPanel* Panel7;
    ReadoutPanel* Panel8;
    ClickablePanel* Panel9;
    SpeedButton* Capture;
    SpeedButton* Quitter;
    LevelStripView* PaintBox1;
    SpeedButton* Memorise;
    SpeedButton* SpeedButton4;
    SpinEdit* SpinEdit1;
    ContextMenu* PopupMenu1;

    // The shared state of the scope, and how its trigger is searched: the edge that Panel9 shows
    // and the settings of the "Déclenchement" window.
    ScopeState etat;
    Synchro synchro;
    // The voltage cursors that the measurement window shows and sets.
    VoltageCursors curseursTension;

    // One turn of the display loop, a sweep: acquire unless frozen, trigger, erase and redraw the
    // trace, then process pending messages once.
    void tourDeBalayage();
    // Shows the window centred on its screen and activates it; either starts the display loop.
    void showCentred();
    // True once the display loop has started; it starts once per run.
    bool displayLoopStarted() const { return displayLoopStarted_; }

    // Event handlers.
    void FormCreate();
    void FormActivate();
    void FormCloseQuery(bool& canClose);
    void quitterClick();
    void CaptureClick();
    void MemoriseClick();
    void image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void PaintBox1MouseDown(Qt::MouseButton button, int x, int y);
    void PaintBox1MouseMove(int x, int y);
    void PaintBox1MouseUp(Qt::MouseButton button, int x, int y);
    void TrackBar5Change();
    void Panel9Click();
    void Button3Click();
    void Button4Click();
    void TrackBar4Change();
    void SpeedButton4Click();
    void Button1Click();
    void Button2Click();
    void TrackBar1Change();
    // Ctrl+S and Ctrl+C: the screen picture or the frame to a file, the picture to the clipboard.
    void enregistreEcran();
    void copieEcran();
    // Ctrl+O: a frame saved as CSV or as a sigrok session becomes the memorised trace. A file
    // that cannot be taken raises the error that the error box shows, and changes nothing.
    void ouvreReference();
    void chargeFichierReference(const QString& path);
    // The frame's trace becomes the memorised trace as if the frame had been on the screen when
    // Mém was pressed: mapped with the current settings, drawn at once, Mém disabled. It stays
    // the memorised trace until the next pause begins, also when loaded during a pause.
    void chargeReference(const FrameSamples& trame);
    // Ctrl+M: opens the measurement window, or closes it when it is open. Opened the first time,
    // it stands beside this window.
    void basculeFenetreMesures();
    void ouvreFenetreMesures();
    // The measurement window, once it has been opened.
    MeasuresWindow* fenetreMesures() const;
    // Ctrl+D: the trigger window, as Ctrl+M the measurement window (in tform1_declenchement.cpp).
    void basculeFenetreDeclenchement();
    void ouvreFenetreDeclenchement();
    TriggerWindow* fenetreDeclenchement() const;
    // The trigger window's handlers. A new mode takes effect at the next frame; from Auto to
    // Normal or Monocoup, the frame on screen stays only if it triggered. A new rule, noise
    // rejection or position is searched at once on the frame on screen, as a move of the level is.
    void choixModeSynchro(ModeSynchro mode);
    void choixReglagesSynchro(Regle regle, std::int32_t hysteresis, std::int32_t position);
    // "Niveau au milieu": the level halfway between the highest and lowest samples of the frame
    // on screen (or, while none is shown, of the last frame sampled), as a move of TrackBar5.
    void niveauAuMilieuClick();
    // "Forcer": the next frame sampled is drawn as if it had triggered.
    void forcerClick();
    ModeSynchro modeSynchro() const { return mode_; }
    // Ctrl+F: the spectrum window, as Ctrl+M the measurement window (in tform1_fourier.cpp).
    void basculeFenetreSpectre();
    void ouvreFenetreSpectre();
    FourierWindow* fenetreSpectre() const;
    // The rolling display, "Défilement" (in tform1_defilement.cpp): what it shows, and its time
    // base in milliseconds a division while it is on.
    bool enDefilement() const { return mode_ == ModeSynchro::Defilement; }
    const Defilement& defilement() const { return defilement_; }
    std::int32_t msDivDefilement() const { return kRollMsDiv[indexDefilement_]; }
    // F1: the help box, over the active window.
    void afficheAide();

    // Methods of the window.
    void attendre(std::int32_t ms);
    void acquisition();
    void balayage();
    void synchronisation();
    void memoire();
    void choixCalibre(std::int32_t n);
    void choixBaseTemps(std::int32_t index);
    void mesures(std::int32_t x1, std::int32_t x2);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createComponents(); // in tform1_layout.cpp
    void placeStatusBar();   // along the bottom of the client area
    void connectHandlers();
    void startDisplayLoop();
    void runDisplayLoop();
    void redessineEcran();
    // One step of the time base: +1 toward fewer milliseconds per division, -1 toward more. At
    // either end the index stays, and the step is applied anew all the same.
    void pasBaseTemps(std::int32_t sens);
    // The time cursors shown anew once they or the time base have moved: their times in the
    // status bar, their lines on the redrawn screen, the trace under them in the measurement
    // window. A readout that fails (both cursors in one column) ends it before the screen.
    void afficheCurseursTemps();
    void afficheFront();
    // Panel 4: " Attente " while the Normal or single-shot trigger waits, else the acquisition
    // state; and the trigger window's state light.
    void afficheEtatAcquisition(const char* etat);
    void afficheEtatSynchro();
    EtatSynchro etatSynchro() const;
    // The sweep's drawing: the new trace, or none while Normal or Monocoup have no frame to show.
    void dessineTraceDuTour();
    // The rolling display: entered and left from the trigger window or the command line; one turn
    // of its loop (a slice of sampling, the messages, a repaint once a screen refresh); its time
    // base's step; a fresh roll; its picture drawn whole.
    void entreDefilement();
    void quitteDefilement();
    void tourDeDefilement();
    void pasBaseTempsDefilement(std::int32_t sens);
    void afficheBaseTempsDefilement();
    void demarreDefilement();
    void redessineDefilement();
    // The side windows shown: those a side window that opens keeps clear of.
    QList<const QWidget*> fenetresOuvertes() const;
    // The interval the times and frequencies are measured with: the frame's own once one has been
    // timed, the one the time base presumes before.
    double usParEchantillon() const;
    // The spectrum window, while it is open: the frame on the screen, once for each new one; a
    // change of the scope's settings, which starts its average and peak hold again; the memorised
    // trace's samples, kept for it whether it is open or not: the frame frozen when a pause begins
    // (as the pause's sweeps memorise its trace), or a reference file's samples.
    void afficheTrameSpectre();
    void reglageScopeChange();
    void memoriseSpectre(std::span<const std::int32_t> samples, double usPerSample);
    void memoriseReferenceSpectre(const FrameSamples& trame);
    // The measurement window's values for the frame and the cursors as they are now, when it is
    // open (in tform1_measures.cpp).
    void afficheMesures();
    void afficheMesuresDefilement();
    QString echantillonAffiche() const;
    void curseursTensionChanges(const VoltageCursors& curseurs);
    // The cursor lines move with the trace: a change of scale or position moves them, and
    // leaves nothing else on the screen that it does not leave with them hidden.
    void suitCurseursTension();

    NumberFormat numberFormat_;
    bool displayLoopStarted_ = false;
    MonotonicClock clock_;
    TimedFrameDriver frames_;
    FileDialogs dialoguesFichiers_; // Ctrl+S and Ctrl+O, with the folder they open in
    bool mesuresAuDemarrage_;       // --measurements
    bool declenchementAuDemarrage_; // --trigger-window
    bool spectreAuDemarrage_;       // --spectrum
    std::optional<std::int32_t> niveauAuDemarrage_; // --level: the strip's first marker there
    bool cadence_; // the samples are paced: a frame counts its late ones
    QPointer<MeasuresWindow> fenetreMesures_;
    std::optional<FrameTiming> derniereTrame_;  // the timing of the frame in echantillons
    std::optional<FrameMeasures> mesuresTrame_; // its measurements, once worked out
    bool trameNouvelle_ = false;  // echantillons took a new frame in this turn of the loop
    LignesTension lignesTension_; // where the screen shows the voltage cursors

    // The trigger's mode and its frames. In Auto each frame is sampled into echantillons. In
    // Normal and Monocoup it is sampled here, and copied to echantillons only when it triggers
    // (or is forced): echantillons keeps the last such frame, which the sweeps draw as a frozen
    // frame is drawn, searched again with the settings of the moment; where they make it trigger
    // nowhere, it stays where it last triggered.
    ModeSynchro mode_ = ModeSynchro::Auto;
    SampleBuffer trameAcquise_{};
    bool trameAcquiseLue_ = false;  // trameAcquise_ holds a frame
    bool trameAffichee_ = true;     // echantillons holds a frame to draw
    bool ecranSansTrace_ = false;   // the screen shows no trace, and `trace` was taken off it
    bool forcee_ = false;           // "Forcer": the next frame counts as triggered
    bool attente_ = false;          // the last frame sampled waits for a trigger
    bool figeApresTour_ = false;    // Monocoup: freeze once this sweep has drawn its frame
    bool declencheAffiche_ = false; // the last search on the frame on screen found a trigger
    const char* etatAcquisition_ = texts::kLecture; // panel 4's acquisition state
    QPointer<TriggerWindow> fenetreDeclenchement_;
    QPointer<FourierWindow> fenetreSpectre_;
    std::vector<std::int32_t>
        echantillonsMemoire_; // the memorised trace's samples, for its spectrum
    double usMemoire_ = 0.0;  // and their interval

    // The rolling display: its columns and samples, its sampler, its time base, the time of its
    // last repaint, and what it leaves as it found: the enabled state of Mém.
    Defilement defilement_;
    EchantillonneurDefilement echantillonneur_;
    std::size_t indexDefilement_ = kRollStartIndex;
    std::chrono::steady_clock::time_point dernierRepeint_{};
    bool memoriseAvantDefilement_ = true;
    QAction* entreeOuvrir_ = nullptr; // the menu's Ctrl+O, which a roll disables
};

// The one main window of the program.
extern TForm1* Form1;

} // namespace torvane
