#include "designer/DesignerDocument.h"

#include <QUndoCommand>

namespace plk {

namespace {

// Whole copies before and after: the pictures and sounds inside are shared, not copied, so a
// step of the history costs little more than the numbers and texts it holds, and no edit can
// forget to record a part of what it changed.
class TEditCommand : public QUndoCommand {
public:
    TEditCommand(TDesignerDocument *owner, const QString &text, qint32 tag, int mergeKey, TGameTypeFile before,
                 TGameTypeFile after)
        : QUndoCommand(text), FOwner(owner), FTag(tag), FMergeKey(mergeKey), FBefore(std::move(before)),
          FAfter(std::move(after))
    {
    }
    void redo() override { FOwner->Restore(FAfter, FTag); }
    void undo() override { FOwner->Restore(FBefore, FTag); }
    int id() const override { return FMergeKey > 0 ? FMergeKey : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *o = static_cast<const TEditCommand *>(other);
        if (o->FTag != FTag)
            return false;
        FAfter = o->FAfter;
        return true;
    }

private:
    TDesignerDocument *FOwner;
    qint32 FTag;
    int FMergeKey;
    TGameTypeFile FBefore;
    TGameTypeFile FAfter;
};

bool HasBackground(const TGameTypeFile &doc)
{
    return !doc.Background.Encoded.isEmpty() || !doc.Background.Image.isNull();
}

} // namespace

TDesignerDocument::TDesignerDocument(QObject *parent) : QObject(parent) {}

void TDesignerDocument::SetFileName(const QString &fileName)
{
    if (fileName == FFileName)
        return;
    FFileName = fileName;
    emit FileNameChanged();
}

void TDesignerDocument::Reset(const TGameTypeFile &doc, const QString &fileName)
{
    FUndo.clear();
    FDoc = doc;
    FUndo.setClean();
    SetFileName(fileName);
    emit Changed(-1);
}

void TDesignerDocument::Edit(const QString &text, qint32 tag, const std::function<void(TGameTypeFile &)> &change,
                             int mergeKey)
{
    TGameTypeFile after = FDoc;
    change(after);
    SyncRecords(after, tag);
    FUndo.push(new TEditCommand(this, text, tag, mergeKey, FDoc, std::move(after)));
}

void TDesignerDocument::Restore(const TGameTypeFile &doc, qint32 tag)
{
    FDoc = doc;
    emit Changed(tag);
}

void TDesignerDocument::SyncRecords(TGameTypeFile &doc, qint32 editedTag)
{
    if (editedTag > 0)
        doc.AddRecord(editedTag);
    // A background or sound taken away leaves its record out; one put in brings it (and the
    // background's kind, which must come before it) along.
    if (HasBackground(doc)) {
        doc.AddRecord(ptUseJpeg);
        doc.AddRecord(ptBackground);
    } else {
        doc.RemoveRecord(ptBackground);
    }
    for (qint32 tag = ptSoundFirst; tag <= ptSoundLast; ++tag) {
        if (doc.Sounds[size_t(tag - ptSoundFirst)].isEmpty())
            doc.RemoveRecord(tag);
        else
            doc.AddRecord(tag);
    }
}

TGameTypeFile TDesignerDocument::Blank()
{
    TGameTypeFile doc;
    doc.GameName = QStringLiteral("New game");
    doc.NrOfColors = 5;
    doc.Rows = 12;
    doc.Columns = 8;
    doc.Steinhoehe = 25;
    doc.Steinbreite = 25;
    doc.FramesPerAnimation = 4;
    doc.UseJPEGback = false;
    doc.BgColor = 0x00C0C0C0;
    doc.IsDefaultGame = false;
    for (qint32 tag : TGameTypeFile::WriterOrder())
        doc.Records << tag;
    SyncRecords(doc, 0);
    return doc;
}

} // namespace plk
