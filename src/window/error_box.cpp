// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/error_box.h"

#include "core/acquisition/port.h"
#include "core/text/name_bytes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace torvane {
namespace {

// The name the message box gives the label of its informative text.
constexpr char kReasonLabel[] = "qt_msgbox_informativelabel";

// Where the text, laid out as a word-wrapped label lays it out at that width, breaks a path (a
// word that begins with '/') over two lines: the width the line where the path begins would need
// to hold it whole; nothing when no path is broken.
std::optional<qreal> widthHoldingPaths(const QString& text, const QFont& font, int width)
{
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrapping);
    document.setPlainText(text);
    document.setTextWidth(width);
    document.size(); // lays the whole text out
    static const QRegularExpression kPath(QStringLiteral("(?<!\\S)/\\S*"));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (auto path = kPath.globalMatch(block.text()); path.hasNext();) {
            const QRegularExpressionMatch found = path.next();
            const QTextLine first =
                layout->lineForTextPosition(static_cast<int>(found.capturedStart()));
            const int end = static_cast<int>(found.capturedEnd());
            if (!first.isValid() || end <= first.textStart() + first.textLength()) {
                continue;
            }
            return QFontMetricsF(font).horizontalAdvance(
                block.text().mid(first.textStart(), end - first.textStart()));
        }
    }
    return std::nullopt;
}

// The reason beneath the message names devices and programs by their paths, which the box would
// otherwise break at a slash when it wraps: its width grows until every path stands on one line.
void keepPathsWhole(QLabel& reason, int width)
{
    // The box grows no wider than the toolkit lets a message box grow, less its icon and margins;
    // a longer path is broken as the toolkit breaks it.
    constexpr int kBoxLimitPx = 1000;
    constexpr int kIconAndMarginsPx = 120;
    const QScreen* screen = reason.screen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : kBoxLimitPx;
    const int limit = std::min(screenWidth, kBoxLimitPx) - kIconAndMarginsPx;
    while (const auto needed = widthHoldingPaths(reason.text(), reason.font(), width)) {
        const int wider = std::max(width + 1, static_cast<int>(std::ceil(*needed)));
        if (wider > limit) {
            return;
        }
        width = wider;
    }
    reason.setMinimumWidth(width);
}

void showModalBox(const QString& caption, const QString& text, const QString& reason)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // File and device names are shown as typed: a name holding "<h1>" is no heading.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(reason);
    if (auto* reasonLabel = box.findChild<QLabel*>(QString::fromLatin1(kReasonLabel))) {
        reasonLabel->setTextFormat(Qt::PlainText);
        // The box is as wide as the widest of its message and the reason's longest word.
        const int messageWidth = QFontMetrics(box.font()).horizontalAdvance(text);
        keepPathsWhole(*reasonLabel,
                       std::max(messageWidth, reasonLabel->minimumSizeHint().width()));
    }
    box.exec();
}

ErrorReporter& currentReporter()
{
    static ErrorReporter reporter = showModalBox;
    return reporter;
}

} // namespace

void setErrorReporter(ErrorReporter reporter)
{
    currentReporter() = reporter ? std::move(reporter) : ErrorReporter(showModalBox);
}

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.')) {
        return message + u'.';
    }
    return message;
}

QString shownFileName(const QString& path)
{
    return QString::fromStdString(printableName(QFile::encodeName(path).toStdString()));
}

void reportError(const std::exception& error)
{
    const auto* refusal = dynamic_cast<const EPrivilege*>(&error);
    currentReporter()(QString::fromLatin1(kApplicationTitle),
                      errorBoxText(QString::fromUtf8(error.what())),
                      refusal != nullptr ? QString::fromStdString(refusal->reason()) : QString());
}

} // namespace torvane
