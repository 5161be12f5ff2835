// SPDX-License-Identifier: GPL-3.0-or-later
// The error box itself, as the user reads it: its texts as typed, and the paths of its reason each
// on one line.
#include "core/acquisition/port.h"
#include "ports/port_texts.h"
#include "support/bounded_run.h"
#include "window/error_box.h"

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using namespace std::chrono_literals;

// One label of the box as the box lays it out: its format, and its text line by line.
struct ShownLabel {
    Qt::TextFormat format = Qt::AutoText;
    std::string shown; // the text the label shows, as plain characters
    std::vector<QString> lines;
};

ShownLabel shownLabel(const QMessageBox& box, const char* name)
{
    ShownLabel shown;
    const auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
    if (label == nullptr) {
        return shown;
    }
    shown.format = label->textFormat();
    // The label's own document, laid out at the label's width when it was painted.
    const auto* document = label->findChild<QTextDocument*>();
    if (document == nullptr) {
        return shown;
    }
    shown.shown = document->toRawText().toStdString();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            shown.lines.push_back(block.text().mid(line.textStart(), line.textLength()));
        }
    }
    return shown;
}

struct ShownBox {
    ShownLabel message;
    ShownLabel reason;
};

// Reports the error through the program's own box, reads the box once it is shown and painted,
// and closes it.
ShownBox showAndRead(const std::exception& error)
{
    setErrorReporter(nullptr);
    ShownBox read;
    bool seen = false;
    const testing::Watchdog watchdog(20s, "the error box to show and close");
    QTimer looking;
    QObject::connect(&looking, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        box->grab(); // paints it, laying its labels out at their widths
        read = {shownLabel(*box, "qt_msgbox_label"),
                shownLabel(*box, "qt_msgbox_informativelabel")};
        seen = true;
        box->accept();
    });
    looking.start(10);
    reportError(error);
    EXPECT_TRUE(seen) << "the box closed before it was read";
    return read;
}

TEST(ErrorBox, ShowsItsTextsAsTypedNeverAsMarkup)
{
    const QString message = QString::fromUtf8(
        "Impossible d'enregistrer \u00AB\u00A0/tmp/<h1>Titre</h1>.png\u00A0\u00BB");
    const std::string reason = "Le périphérique /dev/<img src=x><b>gras</b> n'existe pas.";
    const ShownBox box = showAndRead(std::runtime_error(message.toStdString()));
    EXPECT_EQ(box.message.format, Qt::PlainText);
    EXPECT_EQ(box.message.shown, (message + u'.').toStdString());

    const ShownBox refused = showAndRead(EPrivilege(reason));
    EXPECT_EQ(refused.message.shown, "Instruction privilégiée.");
    EXPECT_EQ(refused.reason.format, Qt::PlainText);
    EXPECT_EQ(refused.reason.shown, reason);
}

struct PortRefusal {
    const char* name;
    std::string reason;
};

class PortRefusalBox : public ::testing::TestWithParam<PortRefusal> {};

TEST_P(PortRefusalBox, HoldsEveryPathOnOneLine)
{
    const QString reason = QString::fromStdString(GetParam().reason);
    const ShownBox box = showAndRead(EPrivilege(GetParam().reason));
    ASSERT_FALSE(box.reason.lines.empty()) << "no reason shown";
    QString joined;
    for (const QString& line : box.reason.lines) {
        joined += line;
    }
    EXPECT_EQ(joined.toStdString(), GetParam().reason) << "the lines do not make the reason";
    static const QRegularExpression kPath(QStringLiteral("(?<!\\S)/[^\\s)]*[^\\s).]"));
    for (auto path = kPath.globalMatch(reason); path.hasNext();) {
        const QString whole = path.next().captured();
        bool onOneLine = false;
        for (const QString& line : box.reason.lines) {
            onOneLine = onOneLine || line.contains(whole);
        }
        QString lines;
        for (const QString& line : box.reason.lines) {
            lines += '[' + line + "] ";
        }
        EXPECT_TRUE(onOneLine) << whole.toStdString() << " broken in " << lines.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, PortRefusalBox,
    ::testing::Values(
        PortRefusal{"MissingDevice", texts::parportMissing("/dev/torvane-no-such-port")},
        PortRefusal{"MissingDeviceDeepDown",
                    texts::parportMissing("/dev/bus/parallel/adapter-0/port-0")},
        PortRefusal{"ForbiddenDevice", texts::parportOpenRefusal("/dev/parport0", EACCES)},
        PortRefusal{"NoParport", texts::notAParport("/home/user/printout.txt")},
        PortRefusal{"DirectIo", texts::directIoRefusal(EPERM, "/usr/local/bin/torvane")}),
    [](const ::testing::TestParamInfo<PortRefusal>& refusal) {
        return std::string(refusal.param.name);
    });

} // namespace
} // namespace torvane
