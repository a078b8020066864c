/*
 * Carries out the designer's batch requests: the first argument picks a command, which reads a
 * game type and checks, unpacks or packs it. RunDesignerCommandLine hands the remaining arguments
 * to Check, Unpack or Pack; the first two read through Load, while Pack reads a folder directly.
 * Problems are printed to the error stream and the outcome comes back as an exit status, with -1
 * kept for arguments that name no command.
 */
#include "designer/CommandLine.h"

#include "gametype/GameType.h"
#include "gametype/GameTypeCheck.h"
#include "gametype/GameTypeFile.h"
#include "gametype/GameTypeFolder.h"
#include "platform/FileRead.h"

#include <QFileInfo>

namespace plk {

namespace {

const char *const kUsage =
    "Usage: plinkora-designer [FILE.plk]\n"
    "       plinkora-designer --check FILE.plk|FOLDER...\n"
    "       plinkora-designer --unpack FILE.plk FOLDER\n"
    "       plinkora-designer --pack FOLDER -o FILE.plk\n"
    "\n"
    "  --check   lists what the game would object to, one line per problem\n"
    "            (FILE: error|warning: message); exit status 1 when there are errors\n"
    "  --unpack  writes a game type as a folder: game.txt and its pictures and sounds\n"
    "  --pack    makes a game type file from such a folder (the same folder always\n"
    "            gives the same file); nothing is written when there are errors\n";

// kProblems covers failed reads and writes as well as errors in the game type; kUsageError means
// only that the arguments had the wrong form.
enum { kOk = 0, kProblems = 1, kUsageError = 2 };

bool IsFolderForm(const QString &path)
{
    return QFileInfo(path).isDir();
}

// A file or a folder form, read; the message says what is wrong and names it.
bool Load(const QString &path, TGameTypeFile &doc, QString &error)
{
    // What is on the disk decides, not the name: a path that is no existing folder is read as a
    // file, and a missing one then fails there.
    if (IsFolderForm(path))
        return PackGameType(path, doc, &error);
    QByteArray bytes;
    QString why;
    if (ReadRegularFile(path, MaxGameFileBytes, bytes, &why) != TFileRead::Ok) {
        error = QStringLiteral("%1: error: %2").arg(path, why);
        return false;
    }
    TGameTypeFileError e;
    // The reader reports failure through the message in e, not through its result. doc is already
    // overwritten by then, so callers must not use it after false.
    doc = ReadGameTypeFile(bytes, &e);
    if (!e.Message.isEmpty()) {
        error = QStringLiteral("%1: error: at byte %2: %3; the game would use its built-in game instead")
                    .arg(path).arg(e.Offset).arg(e.Message);
        return false;
    }
    return true;
}

// Prints the problems; true when none is an error.
bool Report(const QString &path, const QList<TGameTypeProblem> &problems, QTextStream &err)
{
    for (const TGameTypeProblem &p : problems)
        err << path << (p.Level == TGameTypeProblem::Error ? ": error: " : ": warning: ") << p.Message << '\n';
    return !HasErrors(problems);
}

// One bad file does not end the run: it is reported, the rest are still checked, and the status is
// 1 if at least one failed.
int Check(const QStringList &files, QTextStream &err)
{
    if (files.isEmpty()) {
        err << kUsage;
        return kUsageError;
    }
    bool ok = true;
    for (const QString &path : files) {
        TGameTypeFile doc;
        QString error;
        if (!Load(path, doc, error)) {
            // Folder errors carry their own "FILE:LINE:" place.
            err << (error.contains(QLatin1String(": error: ")) ? error : path + QStringLiteral(": error: ") + error) << '\n';
            ok = false;
            continue;
        }
        // Report stands before && so that it still prints this file's problems when an earlier
        // file has already set ok to false.
        ok = Report(path, CheckGameType(doc), err) && ok;
    }
    err.flush();
    return ok ? kOk : kProblems;
}

// Load accepts a folder form here too. The content is not run through CheckGameType, so a readable
// game type can be unpacked in spite of problems the checks would list.
int Unpack(const QStringList &args, QTextStream &err)
{
    if (args.size() != 2) {
        err << kUsage;
        return kUsageError;
    }
    TGameTypeFile doc;
    QString error;
    if (!Load(args[0], doc, error)) {
        err << error << '\n';
        return kProblems;
    }
    if (!UnpackGameType(doc, args[1], &error)) {
        err << error << '\n';
        return kProblems;
    }
    return kOk;
}

int Pack(const QStringList &args, QTextStream &err)
{
    // The order is fixed: FOLDER, then -o, then the target file.
    if (args.size() != 3 || args[1] != QLatin1String("-o")) {
        err << kUsage;
        return kUsageError;
    }
    const QString &folder = args[0];
    const QString &target = args[2];
    TGameTypeFile doc;
    QString error;
    if (!PackGameType(folder, doc, &error)) {
        err << error << '\n';
        return kProblems;
    }
    // Warnings are told, errors stop the file: the game would not read it as it stands.
    if (!Report(folder, CheckGameType(doc), err))
        return kProblems;
    if (!SaveGameTypeFile(target, doc, &error)) {
        err << error << '\n';
        return kProblems;
    }
    return kOk;
}

} // namespace

int RunDesignerCommandLine(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty())
        return -1;
    const QString &command = args.first();
    const QStringList rest = args.mid(1);
    // Stays -1 when no command matches, for example when the first argument is a plain file name.
    int status = -1;
    if (command == QLatin1String("--check"))
        status = Check(rest, err);
    else if (command == QLatin1String("--unpack"))
        status = Unpack(rest, err);
    else if (command == QLatin1String("--pack"))
        status = Pack(rest, err);
    else if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << kUsage;
        status = kOk;
    }
    out.flush();
    err.flush();
    return status;
}

} // namespace plk
