#include "dialogs/MessageBox.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>

#include <memory>

namespace plk {

namespace {

// Longer runs get a break opportunity after every separator, and at least every this many characters.
constexpr int kLongRun = 24;
constexpr QChar kZeroWidthSpace(0x200B);
// A web address up to this long stays on one line, as it must to be read or copied: the box
// grows for it (a line this long fits any screen the game runs on).
constexpr int kWholeAddress = 100;

bool IsWholeAddress(QStringView run)
{
    return run.size() <= kWholeAddress && run.contains(QLatin1String("://"));
}

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\' || c == u'.' || c == u'_' || c == u'-' || c == u'?' || c == u'&' || c == u'=';
}

constexpr QChar kEllipsis(0x2026);

// A message box that keeps within its screen in both directions. The toolkit's box already keeps
// its width; its height follows the text. A text too long for the screen is cut in the middle,
// where a path or an address carries least, with an ellipsis, so its start and end still show.
class TFittingMessageBox : public QMessageBox {
public:
    TFittingMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons, QWidget *parent)
        : QMessageBox(icon, title, QString(), buttons, parent), FFullText(text)
    {
        setTextFormat(Qt::PlainText);
        // A path or an address in a message is there to be copied.
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        // No screen can show more characters than this, so the fitting starts from a bounded text.
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QSize area = screen ? screen->availableGeometry().size() : QSize(800, 600);
        const QFontMetrics fm(font());
        const qint64 most = qint64(area.width()) * area.height() / qMax(1, fm.averageCharWidth() * fm.lineSpacing());
        FKept = qsizetype(qMin<qint64>(FFullText.size(), qMax<qint64>(most, 80)));
        ShowKept();
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // sizes the box to its text
        Fit();
    }

private:
    QString FFullText;
    qsizetype FKept = 0;

    // The label breaks a word too long for its width anywhere: it is made as wide as the widest
    // address that is to stay whole, as far as the screen allows.
    void KeepAddressesWhole(const QString &text)
    {
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            return;
        const QFontMetrics fm(label->font());
        int widest = 0;
        for (const QString &run : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (IsWholeAddress(run))
                widest = qMax(widest, fm.horizontalAdvance(run) + 2);
        const QScreen *screen = this->screen();
        // Room for the icon, the margins and a window frame.
        const int most = screen ? screen->availableGeometry().width() - 160 : 640;
        label->setMinimumWidth(qMax(0, qMin(widest, most)));
    }

    // The text with only kept characters of it, the cut in the middle.
    void ShowKept()
    {
        if (FKept >= FFullText.size()) {
            setText(BreakableText(FFullText));
            KeepAddressesWhole(FFullText);
            return;
        }
        qsizetype head = FKept / 2;
        qsizetype tail = FKept - head;
        // Never between the halves of a surrogate pair.
        if (head > 0 && FFullText[head - 1].isHighSurrogate())
            --head;
        if (tail > 0 && FFullText[FFullText.size() - tail].isLowSurrogate())
            --tail;
        setText(BreakableText(FFullText.left(head) + kEllipsis + FFullText.right(tail)));
    }

    bool FitsScreen() const
    {
        const QScreen *screen = this->screen();
        if (!screen)
            return true;
        // The frame the window manager adds is not known before it is shown: leave room for it.
        const QSize area = screen->availableGeometry().size() - QSize(16, 48);
        return width() <= area.width() && height() <= area.height();
    }

    // The longest cut text that fits, found by halving: a handful of layouts.
    void Fit()
    {
        if (FitsScreen())
            return;
        qsizetype fits = 0;
        qsizetype tooLong = FKept;
        while (tooLong - fits > 1) {
            FKept = fits + (tooLong - fits) / 2;
            ShowKept();
            if (FitsScreen())
                fits = FKept;
            else
                tooLong = FKept;
        }
        FKept = fits;
        ShowKept();
    }
};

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
        if (run.size() <= kLongRun || IsWholeAddress(run)) {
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
    return new TFittingMessageBox(icon, title, text, buttons, parent);
}

QMessageBox::StandardButton ShowMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                           const QString &text, QMessageBox::StandardButtons buttons)
{
    const std::unique_ptr<QMessageBox> box(MakeMessageBox(parent, icon, title, text, buttons));
    return QMessageBox::StandardButton(box->exec());
}

} // namespace plk
