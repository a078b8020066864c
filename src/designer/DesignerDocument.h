#pragma once
// The document the editor works on: one game type file model, the file it came from, and the
// undo stack through which every change goes. The file model knows nothing of the editor; the
// editor knows the model only through this class.

#include "gametype/GameTypeFile.h"

#include <QObject>
#include <QUndoStack>

#include <functional>

namespace plk {

class TDesignerDocument : public QObject {
    Q_OBJECT
public:
    explicit TDesignerDocument(QObject *parent = nullptr);

    const TGameTypeFile &Doc() const { return FDoc; }
    QUndoStack *UndoStack() { return &FUndo; }
    // Empty for a document never saved.
    const QString &FileName() const { return FFileName; }
    void SetFileName(const QString &fileName);
    bool IsModified() const { return !FUndo.isClean(); }
    void MarkSaved() { FUndo.setClean(); }

    // A new or opened document: the history starts afresh.
    void Reset(const TGameTypeFile &doc, const QString &fileName);

    // One edit of the record with the given tag: change is applied to a copy, which becomes the
    // document through an undo command. Edits with the same non-zero merge key in a row (typing
    // into one field, turning one spin box) become one step of the history.
    void Edit(const QString &text, qint32 tag, const std::function<void(TGameTypeFile &)> &change, int mergeKey = 0);

    // For the undo commands alone.
    void Restore(const TGameTypeFile &doc, qint32 tag);

    // Brings the list of records in line with the content after an edit of tag: the edited record
    // is written from now on, a background or sound that was taken away is not, and a record the
    // file lacked is put where the writer would put it, so that 10 still comes before 11.
    static void SyncRecords(TGameTypeFile &doc, qint32 editedTag);

    // A brand-new document: every record a complete game type needs, in the writer's order.
    static TGameTypeFile Blank();

signals:
    // The record with this tag changed (-1: the whole document was replaced).
    void Changed(qint32 tag);
    void FileNameChanged();

private:
    TGameTypeFile FDoc;
    QString FFileName;
    QUndoStack FUndo;
};

} // namespace plk
