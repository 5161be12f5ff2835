// SPDX-License-Identifier: GPL-3.0-or-later
// What the user reads on the real window under each desktop locale, with both the toolkit's
// regional settings and the C library's locale set as the application object sets them from
// LANG and LC_ALL: only the decimal separator may differ, never the digits.
#include "support/c_locale.h"
#include "support/steady_port.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/status_bar.h"
#include "window/error_box.h"
#include "window/measures_window.h"
#include "window/tform1.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using Readout = std::array<const char*, 4>;

struct DesktopTexts {
    const char* name;
    const char* cLocale;
    const char* qtLocale;
    const char* separator; // the decimal separator of the measurement window
    Readout start;
    Readout afterClickAt50; // T1 moved to column 50
    // Panel3 after "+" three times, then "-" five times: the six time bases.
    std::array<const char*, 8> timeBases;
    const char* pauseAt25; // Panel7, TrackBar1 at 25
    const char* levelAt25; // Panel8, TrackBar5 at 25
};

const DesktopTexts kDesktops[] = {
    {"French",
     "fr_FR.UTF-8",
     "fr_FR",
     ",",
     {"T1 = 6", "T2 = 14", "T2 - T1 =  8 mS", "F = 125 Hz "},
     {"T1 = 2,63", "T2 = 14", "T2 - T1 =  11,37 mS", "F = 88 Hz "},
     {"1", "0,5", "0,25", "0,5", "1", "2", "4", "8"},
     "0,25",
     "1,00"},
    {"German",
     "de_DE.UTF-8",
     "de_DE",
     ",",
     {"T1 = 6", "T2 = 14", "T2 - T1 =  8 mS", "F = 125 Hz "},
     {"T1 = 2,63", "T2 = 14", "T2 - T1 =  11,37 mS", "F = 88 Hz "},
     {"1", "0,5", "0,25", "0,5", "1", "2", "4", "8"},
     "0,25",
     "1,00"},
    {"English",
     "en_US.UTF-8",
     "en_US",
     ".",
     {"T1 = 6", "T2 = 14", "T2 - T1 =  8 mS", "F = 125 Hz "},
     {"T1 = 2.63", "T2 = 14", "T2 - T1 =  11.37 mS", "F = 88 Hz "},
     {"1", "0.5", "0.25", "0.5", "1", "2", "4", "8"},
     "0.25",
     "1.00"},
};

class DesktopLocale : public ::testing::TestWithParam<DesktopTexts> {
protected:
    void SetUp() override
    {
        cLocale_ = std::make_unique<testing::ScopedCLocale>(GetParam().cLocale);
        TORVANE_REQUIRE_LOCALE(*cLocale_);
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().qtLocale)));
        setErrorReporter([this](const QString&, const QString& text, const QString&) {
            errorBoxes.push_back(text);
        });
        form = std::make_unique<TForm1>(port, WindowOptions{});
    }
    void TearDown() override
    {
        form.reset();
        setErrorReporter(nullptr);
        QLocale::setDefault(previousQtLocale_);
        cLocale_.reset();
    }

    void expectReadout(const Readout& expected) const
    {
        for (int panel = 0; panel < 4; ++panel) {
            EXPECT_EQ(form->StatusBar1->panelText(panel).toStdString(),
                      expected[static_cast<std::size_t>(panel)])
                << "status-bar panel " << panel;
        }
    }

    testing::SteadyPort port;
    std::unique_ptr<TForm1> form;
    std::vector<QString> errorBoxes;

private:
    QLocale previousQtLocale_;
    std::unique_ptr<testing::ScopedCLocale> cLocale_;
};

TEST_P(DesktopLocale, ShowsTheReadoutsWithTheDesktopsDecimalSeparatorOnly)
{
    const DesktopTexts& texts = GetParam();
    {
        SCOPED_TRACE("at start");
        expectReadout(texts.start);
    }
    {
        SCOPED_TRACE("after a left click at column 50");
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(50, 200));
        ASSERT_EQ(form->etat.curseurT1, 50);
        expectReadout(texts.afterClickAt50);
    }
    for (std::size_t press = 0; press < texts.timeBases.size(); ++press) {
        QPushButton* button = press < 3 ? form->Button1 : form->Button2;
        button->click();
        EXPECT_EQ(form->Panel3->text().toStdString(), texts.timeBases[press])
            << "Panel3 after press " << press + 1 << " of " << button->text().toStdString();
    }
    form->TrackBar4->setValue(378);
    EXPECT_EQ(form->Panel6->text().toStdString(), "-94") << "Panel6, TrackBar4 at its bottom";
    form->TrackBar1->setValue(25);
    EXPECT_EQ(form->Panel7->text().toStdString(), texts.pauseAt25);
    form->TrackBar5->setValue(25);
    EXPECT_EQ(form->Panel8->text().toStdString(), texts.levelAt25);
    EXPECT_TRUE(errorBoxes.empty()) << errorBoxes.front().toStdString();
}

// The measurement window of a steady input: every value with the desktop's separator.
TEST_P(DesktopLocale, ShowsTheMeasuresWithTheDesktopsDecimalSeparator)
{
    const QString separator = QString::fromLatin1(GetParam().separator);
    form->tourDeBalayage();
    form->ouvreFenetreMesures();
    const MeasuresWindow* window = form->fenetreMesures();
    ASSERT_NE(window, nullptr);
    const std::int32_t sample = form->etat.echantillons[0];
    const QString volts = QStringLiteral("%1%2%3 V")
                              .arg(sample * 4 / 100)
                              .arg(separator)
                              .arg(sample * 4 % 100, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(window->Vmax->text(), volts);
    EXPECT_EQ(window->Vmoy->text(), volts);
    EXPECT_EQ(window->Vcc->text(), "0" + separator + "00 V");
    EXPECT_EQ(window->Frequence->text(), "----");
    EXPECT_EQ(window->V1->text(), "1" + separator + "00 V");
    EXPECT_EQ(window->DeltaV12->text(), "3" + separator + "00 V");
    EXPECT_TRUE(window->Echantillon->text().contains(separator))
        << window->Echantillon->text().toStdString();
    EXPECT_TRUE(window->Echantillon->text().endsWith(" µs mesurés"));
    form->basculeFenetreMesures();
    EXPECT_FALSE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopLocale, ::testing::ValuesIn(kDesktops),
                         [](const ::testing::TestParamInfo<DesktopTexts>& desktop) {
                             return std::string(desktop.param.name);
                         });

} // namespace
} // namespace torvane
