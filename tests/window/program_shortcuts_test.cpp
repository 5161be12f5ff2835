// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's shortcuts from each window of the program, as the window system delivers the
// keys to the active window: the main window, "Mesures", "Déclenchement" and "Spectre", which has
// a Ctrl+S of its own. A text field keeps its Ctrl+C, and "Spectre" its own Ctrl+S.
#include "support/bounded_run.h"
#include "support/french_settings.h"
#include "support/steady_port.h"
#include "support/window_system.h"
#include "widgets/screen_view.h"
#include "widgets/spin_edit.h"
#include "window/fourier_window.h"
#include "window/measures_window.h"
#include "window/tform1.h"
#include "window/trigger_window.h"

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// The title of the file dialog that `press` opens, which is closed at once; empty when none opens.
// The dialog runs its own message loop within the press, and the poller in it.
QString fileDialogOpenedBy(const std::function<void()>& press)
{
    QString title;
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog != nullptr && dialog->isVisible()) {
                title = dialog->windowTitle();
                dialog->reject();
            }
        }
    });
    poller.start(10);
    press();
    QCoreApplication::processEvents();
    return title;
}

struct Fixture {
    TForm1& form;
};

// What a key does.
enum class Effect {
    SaveDialog,
    OpenDialog,
    PictureCopied,
    TextCopied,
    MeasuresClosed,
    TriggerClosed,
    SpectrumClosed,
    SpectrumSaveDialog
};

struct ShortcutCase {
    const char* name;
    std::function<QWidget*(Fixture&)> focus; // the widget that gets the keyboard
    bool selectAll;                          // its text selected, a text field's
    Qt::Key key;
    Effect effect;
    const char* copiedText = "";
};

void PrintTo(const ShortcutCase& c, std::ostream* os)
{
    *os << c.name;
}

QWidget* mainScreen(Fixture& f)
{
    return f.form.Image1;
}
QWidget* measuresBox(Fixture& f)
{
    return f.form.fenetreMesures()->CurseursTension;
}
QWidget* measuresField(Fixture& f)
{
    return f.form.fenetreMesures()->V1;
}
QWidget* triggerChoice(Fixture& f)
{
    return f.form.fenetreDeclenchement()->Normal;
}
QWidget* triggerField(Fixture& f)
{
    return f.form.fenetreDeclenchement()->Rejection;
}
QWidget* spinEdit(Fixture& f)
{
    return f.form.SpinEdit1;
}
QWidget* spectrumChoice(Fixture& f)
{
    return f.form.fenetreSpectre()->MaintienCretes;
}

const ShortcutCase kCases[] = {
    {"CtrlSOnTheMainWindow", mainScreen, false, Qt::Key_S, Effect::SaveDialog},
    {"CtrlSOnMesures", measuresBox, false, Qt::Key_S, Effect::SaveDialog},
    {"CtrlOOnMesures", measuresBox, false, Qt::Key_O, Effect::OpenDialog},
    {"CtrlCOnMesures", measuresBox, false, Qt::Key_C, Effect::PictureCopied},
    {"CtrlMOnMesures", measuresBox, false, Qt::Key_M, Effect::MeasuresClosed},
    {"CtrlSInAFieldOfMesures", measuresField, true, Qt::Key_S, Effect::SaveDialog},
    {"CtrlCInAFieldOfMesures", measuresField, true, Qt::Key_C, Effect::TextCopied, "1,00"},
    {"CtrlCInTheSpinEdit", spinEdit, true, Qt::Key_C, Effect::TextCopied, "0"},
    {"CtrlDOnTheMainWindow", mainScreen, false, Qt::Key_D, Effect::TriggerClosed},
    {"CtrlDOnMesures", measuresBox, false, Qt::Key_D, Effect::TriggerClosed},
    {"CtrlDOnDeclenchement", triggerChoice, false, Qt::Key_D, Effect::TriggerClosed},
    {"CtrlSOnDeclenchement", triggerChoice, false, Qt::Key_S, Effect::SaveDialog},
    {"CtrlMOnDeclenchement", triggerChoice, false, Qt::Key_M, Effect::MeasuresClosed},
    {"CtrlCInAFieldOfDeclenchement", triggerField, true, Qt::Key_C, Effect::TextCopied, "0,00"},
    {"CtrlFOnTheMainWindow", mainScreen, false, Qt::Key_F, Effect::SpectrumClosed},
    {"CtrlFOnMesures", measuresBox, false, Qt::Key_F, Effect::SpectrumClosed},
    {"CtrlFOnSpectre", spectrumChoice, false, Qt::Key_F, Effect::SpectrumClosed},
    {"CtrlSOnSpectreIsItsOwn", spectrumChoice, false, Qt::Key_S, Effect::SpectrumSaveDialog},
    {"CtrlOOnSpectre", spectrumChoice, false, Qt::Key_O, Effect::OpenDialog},
    {"CtrlCOnSpectre", spectrumChoice, false, Qt::Key_C, Effect::PictureCopied},
    {"CtrlDOnSpectre", spectrumChoice, false, Qt::Key_D, Effect::TriggerClosed},
};

class ShortcutsFromEveryWindow : public ::testing::TestWithParam<ShortcutCase> {
protected:
    testing::FrenchSettings settings;
    testing::SteadyPort port;
};

TEST_P(ShortcutsFromEveryWindow, WorkFromEveryWindowButWhereTheFocusedOneHasItsOwn)
{
    const ShortcutCase& c = GetParam();
    TForm1 form(port, {});
    ASSERT_TRUE(testing::showWithTheLoopEnded(form));
    form.ouvreFenetreMesures();
    form.ouvreFenetreDeclenchement();
    form.ouvreFenetreSpectre();
    Fixture fixture{form};
    QWidget* target = c.focus(fixture);
    // As a click on it would make it the active window; the toolkit's own wait would also take a
    // side window for active while the main window, its transient parent, is.
    target->window()->activateWindow();
    ASSERT_TRUE(testing::waitUntil([&] { return QApplication::activeWindow() == target->window(); },
                                   std::chrono::seconds(5), "the window to become the active one"));
    target->setFocus();
    if (c.selectAll) {
        ASSERT_TRUE(QMetaObject::invokeMethod(target, "selectAll"));
    }
    QApplication::clipboard()->clear();

    const QString dialog = fileDialogOpenedBy(
        [&] { testing::keyThroughTheWindow(target, c.key, Qt::ControlModifier); });

    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    EXPECT_EQ(dialog, c.effect == Effect::SaveDialog           ? QString("Enregistrer l'écran")
                      : c.effect == Effect::SpectrumSaveDialog ? QString("Enregistrer le spectre")
                      : c.effect == Effect::OpenDialog ? QString("Ouvrir une trace de référence")
                                                       : QString());
    EXPECT_EQ(clipboard != nullptr && clipboard->hasImage(), c.effect == Effect::PictureCopied);
    EXPECT_EQ(QApplication::clipboard()->text(),
              c.effect == Effect::TextCopied ? QString(c.copiedText) : QString());
    EXPECT_EQ(form.fenetreMesures()->isVisible(), c.effect != Effect::MeasuresClosed);
    EXPECT_EQ(form.fenetreDeclenchement()->isVisible(), c.effect != Effect::TriggerClosed);
    EXPECT_EQ(form.fenetreSpectre()->isVisible(), c.effect != Effect::SpectrumClosed);
}

INSTANTIATE_TEST_SUITE_P(Windows, ShortcutsFromEveryWindow, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ShortcutCase>& c) {
                             return std::string(c.param.name);
                         });

} // namespace
} // namespace torvane
