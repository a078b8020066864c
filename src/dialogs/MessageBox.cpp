#include "dialogs/MessageBox.h"

#include <memory>

namespace plk {

namespace {

// Longer runs get a break opportunity after every separator, and at least every this many characters.
constexpr int kLongRun = 24;
constexpr QChar kZeroWidthSpace(0x200B);

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\' || c == u'.' || c == u'_' || c == u'-' || c == u'?' || c == u'&' || c == u'=';
}

} // namespace

QString BreakableText(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / kLongRun + 8);
    qsizetype runStart = 0;
    while (runStart < text.size()) {
        qsizetype runEnd = runStart;
        while (runEnd < text.size() && !text[runEnd].isSpace())
            ++runEnd;
        const QStringView run = QStringView(text).mid(runStart, runEnd - runStart);
        if (run.size() <= kLongRun) {
            out += run;
        } else {
            int sinceBreak = 0;
            for (qsizetype i = 0; i < run.size(); ++i) {
                out += run[i];
                ++sinceBreak;
                // Never between the halves of a surrogate pair.
                const bool last = i + 1 == run.size();
                if (!last && !run[i].isHighSurrogate() && (IsSeparator(run[i]) || sinceBreak >= kLongRun)) {
                    out += kZeroWidthSpace;
                    sinceBreak = 0;
                }
            }
        }
        // The blanks between runs stay as they are.
        while (runEnd < text.size() && text[runEnd].isSpace())
            out += text[runEnd++];
        runStart = runEnd;
    }
    return out;
}

QMessageBox *MakeMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                            QMessageBox::StandardButtons buttons)
{
    auto *box = new QMessageBox(icon, title, BreakableText(text), buttons, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

QMessageBox::StandardButton ShowMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                           const QString &text, QMessageBox::StandardButtons buttons)
{
    const std::unique_ptr<QMessageBox> box(MakeMessageBox(parent, icon, title, text, buttons));
    return QMessageBox::StandardButton(box->exec());
}

} // namespace plk
