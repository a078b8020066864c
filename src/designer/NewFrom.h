#pragma once
// "New from…": a new game type made from an existing one (a file or the built-in default game),
// asking only what most players want to change: name, rows, columns and colours.

#include "gametype/GameTypeFile.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace plk {

class TGameType;

// A document holding everything a loaded game type holds: its pictures cut as the game cut
// them, its sounds, animation, action tiles and web address.
TGameTypeFile DocumentFromGameType(const TGameType &gt);
// The built-in default game as a document.
TGameTypeFile DefaultGameDocument();

// Takes the source to the given size and number of colours. The tile list keeps the action
// tiles' pictures behind the colours; a colour beyond the source's gets a picture of its own,
// one of the source's with its hue turned, and per-colour animations follow the same way.
TGameTypeFile NewFromSource(const TGameTypeFile &source, const QString &name, int rows, int columns, int colours);

class TNewFromDialog : public QDialog {
    Q_OBJECT
public:
    // source: "default" or the path of a .plk file, chosen first.
    explicit TNewFromDialog(QWidget *parent = nullptr, const QString &source = QString());

    // The source's document; false with the reason in error when it cannot be read.
    bool LoadSource(const QString &source, QString *error);
    // The new document, from the loaded source and the values asked.
    TGameTypeFile Result() const;

    QLineEdit *NameEdit() const { return FName; }
    QSpinBox *RowsSpin() const { return FRows; }
    QSpinBox *ColumnsSpin() const { return FColumns; }
    QSpinBox *ColorsSpin() const { return FColors; }

    void accept() override;

private:
    void SourceChosen(int index);

    TGameTypeFile FSource;
    QComboBox *FSourceBox;
    QLineEdit *FName;
    QSpinBox *FRows;
    QSpinBox *FColumns;
    QSpinBox *FColors;
};

} // namespace plk
