#include "platform/Resources.h"

#include "media/Bmp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

// The compiled-in resources sit in a static library, where nothing would pull their object file
// into a program. Calling their initialiser here does, for every program that looks anything up.
// It has to live outside any namespace: the macro declares the initialiser where it is used.
static void InitBuiltinResources()
{
    Q_INIT_RESOURCE(plk_builtin);
}

namespace plk {

namespace {

// The platform reads a text into a 255-character buffer, one of them the terminator.
constexpr qsizetype kMaxTextLength = 254;
// Text numbers are 16-bit on the platform we follow.
constexpr int kMaxTextId = 65535;
constexpr qsizetype kMaxTextIdDigits = 5;

// Resource names to resource paths, keyed in upper case.
using TNameIndex = QHash<QString, QString>;

// A resource's name is its file name without the extension, so that the resource files keep
// telling extensions while names stay what the game asks for ("BALL1", not "BALL1.bmp").
TNameIndex IndexFolder(const QString &folder)
{
    TNameIndex index;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString key = entry.completeBaseName().toUpper();
        if (!key.isEmpty() && !index.contains(key))
            index.insert(key, entry.filePath());
    }
    return index;
}

QByteArray ReadIndexed(const TNameIndex &index, const QString &name)
{
    // Looking the name up instead of building a path keeps "../x" and the like from reaching
    // resources of another kind.
    const auto it = index.constFind(name.toUpper());
    if (it == index.constEnd())
        return {};
    QFile file(it.value());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

class TProgramModule final : public TResourceModule {
public:
    TProgramModule()
    {
        InitBuiltinResources();
        QFile texts(QStringLiteral(":/plk/texts/en.txt"));
        if (texts.open(QIODevice::ReadOnly))
            FTexts = ParseTextTable(texts.readAll());
        FBitmaps = IndexFolder(QStringLiteral(":/plk/bitmaps"));
        FData = IndexFolder(QStringLiteral(":/plk/data"));
    }

    QString Text(int id) const override { return FTexts.value(id); }
    QByteArray Bitmap(const QString &name) const override { return ReadIndexed(FBitmaps, name); }
    QByteArray Data(const QString &name) const override { return ReadIndexed(FData, name); }

private:
    QHash<int, QString> FTexts;
    TNameIndex FBitmaps;
    TNameIndex FData;
};

// Built on first use: the text table is parsed once, and only by programs that ask for texts.
const std::shared_ptr<TResourceModule> &Program()
{
    static const std::shared_ptr<TResourceModule> module = std::make_shared<TProgramModule>();
    return module;
}

struct TRegistry {
    std::map<TModuleHandle, std::shared_ptr<TResourceModule>> Modules;
    // Handles are not reused, so a stale one finds nothing instead of another language.
    TModuleHandle Next = 1;
};

TRegistry &Registry()
{
    static TRegistry registry;
    return registry;
}

QString Unescape(const QString &raw)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != u'\\' || i + 1 == raw.size()) {
            text.append(c);
            continue;
        }
        switch (raw.at(i + 1).unicode()) {
        case u'n': text.append(u'\n'); break;
        case u't': text.append(u'\t'); break;
        case u's': text.append(u' '); break;
        case u'\\': text.append(u'\\'); break;
        default:
            // Not one of ours: the backslash is just a character.
            text.append(c);
            continue;
        }
        ++i;
    }
    return text;
}

} // namespace

QHash<int, QString> ParseTextTable(QByteArrayView utf8)
{
    QHash<int, QString> table;
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8 = utf8.sliced(3);
    qsizetype pos = 0;
    while (pos < utf8.size()) {
        qsizetype end = utf8.indexOf('\n', pos);
        if (end < 0)
            end = utf8.size();
        QByteArrayView line = utf8.sliced(pos, end - pos);
        pos = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.front() == '#')
            continue;

        const qsizetype tab = line.indexOf('\t');
        if (tab <= 0 || tab > kMaxTextIdDigits)
            continue;
        int id = 0;
        bool digits = true;
        for (const char c : line.first(tab)) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            id = id * 10 + (c - '0');
        }
        if (!digits || id > kMaxTextId || table.contains(id))
            continue;

        const QString text = Unescape(QString::fromUtf8(line.sliced(tab + 1)));
        if (!text.isEmpty())
            table.insert(id, text);
    }
    return table;
}

TModuleHandle RegisterModule(std::shared_ptr<TResourceModule> module)
{
    if (!module)
        return ProgramModule;
    TRegistry &registry = Registry();
    const TModuleHandle handle = registry.Next++;
    registry.Modules.emplace(handle, std::move(module));
    return handle;
}

void UnregisterModule(TModuleHandle handle)
{
    Registry().Modules.erase(handle);
}

std::shared_ptr<TResourceModule> ModuleFor(TModuleHandle handle)
{
    if (handle == ProgramModule)
        return Program();
    const TRegistry &registry = Registry();
    const auto it = registry.Modules.find(handle);
    return it == registry.Modules.end() ? nullptr : it->second;
}

QString LoadText(TModuleHandle module, int id)
{
    const std::shared_ptr<TResourceModule> source = ModuleFor(module);
    if (!source)
        return {};
    QString text = source->Text(id);
    // The platform's texts end at their first NUL; whatever follows never shows.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    if (text.size() > kMaxTextLength) {
        qsizetype keep = kMaxTextLength;
        // Never keep half of a character that needs two UTF-16 units.
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        text.truncate(keep);
    }
    return text;
}

QString LoadTextOrEnglish(TModuleHandle module, int id)
{
    const QString text = LoadText(module, id);
    return text.isEmpty() ? LoadText(ProgramModule, id) : text;
}

QString InsertValue(QString text, const QString &value)
{
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, value);
    return text;
}

QImage LoadBitmapResource(TModuleHandle module, const QString &name)
{
    const std::shared_ptr<TResourceModule> source = ModuleFor(module);
    if (!source || name.isEmpty())
        return {};
    return DecodeBmp(source->Bitmap(name.toUpper()));
}

QByteArray LoadDataResource(TModuleHandle module, const QString &name)
{
    const std::shared_ptr<TResourceModule> source = ModuleFor(module);
    if (!source || name.isEmpty())
        return {};
    return source->Data(name.toUpper());
}

QString ResourceName2x(const QString &name)
{
    return name + QStringLiteral("@2x");
}

QImage LoadBitmapResource2x(TModuleHandle module, const QString &name, const QSize &designed)
{
    QImage twin = LoadBitmapResource(module, ResourceName2x(name));
    if (twin.isNull() || designed.isEmpty() || twin.size() != designed * ResourceRatio2x)
        return {};
    twin.setDevicePixelRatio(ResourceRatio2x);
    return twin;
}

} // namespace plk
