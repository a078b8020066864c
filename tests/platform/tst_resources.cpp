/*
 * Checks how texts, bitmaps and raw data are fetched by module handle and by number or name, from
 * the program's built-in module as well as from modules registered at run time, and how a text
 * table is parsed. Tests with a module of their own fill a fake one, keep it registered through a
 * guard object, and pass its handle to the loading functions. Registrations outlive a single test
 * function, so each guard must undo its own before the next test runs. The ball pictures are
 * examined pixel by pixel for shape and average colour, then compared pairwise in CIELAB under
 * four kinds of colour vision.
 */
#include "media/Bmp.h"
#include "platform/Resources.h"

#include <QColor>
#include <QtTest>

#include <array>
#include <cmath>
#include <vector>

using namespace plk;

namespace {

// Carries full alpha because QImage::pixel gives opaque pixels as 0xFFrrggbb and the tests compare
// the whole value.
constexpr QRgb kMagenta = 0xFFFF00FF;

// A language module as a test wants it; keeps its names in upper case, as modules do.
class TFakeModule : public TResourceModule {
public:
    // All three tables may be filled after registration, since the loading functions reach this
    // same object through the handle.
    QHash<int, QString> Texts;
    // Holds encoded BMP files, not pixels. The lookup is exact, so a test that asks for "ball1"
    // and gets the entry "BALL1" proves that the name was put in upper case before the module was
    // asked.
    QHash<QString, QByteArray> Bitmaps;
    QHash<QString, QByteArray> Blobs;

    // A number without an entry gives a null string, which is how the fake says that it lacks a
    // text.
    QString Text(int id) const override { return Texts.value(id); }
    QByteArray Bitmap(const QString &name) const override { return Bitmaps.value(name); }
    QByteArray Data(const QString &name) const override { return Blobs.value(name); }
};

// Registers a module for one test and takes it away again, also when the test fails.
class TRegistered {
public:
    // The handle is made from the field FModule, not from the parameter, which has already been
    // moved from.
    explicit TRegistered(std::shared_ptr<TFakeModule> module)
        : FModule(std::move(module)), FHandle(RegisterModule(FModule))
    {
    }
    // A failing QCOMPARE or QVERIFY returns from the test function, so this destructor runs then
    // too and the handle does not stay valid for later tests.
    ~TRegistered() { UnregisterModule(FHandle); }
    TModuleHandle Handle() const { return FHandle; }
    TFakeModule &Module() { return *FModule; }

private:
    // Must stay declared before FHandle: fields are initialised in this order, and FHandle's
    // initialiser reads FModule.
    std::shared_ptr<TFakeModule> FModule;
    TModuleHandle FHandle;
};

// Alpha is lost on the way, as a 24-bit BMP stores none; give an opaque colour if the decoded
// pixel is to be compared with it.
QByteArray SmallBmp(int width, int height, QRgb colour)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(colour);
    return EncodeBmp24(img);
}

// Shortest way round the colour wheel, in degrees.
int HueDistance(int a, int b)
{
    // Differences over 180 are taken the other way round: 350 and 10 are 340 apart one way, so the
    // result is 20. A red that averages to 355 is thus 5 away from hue 0.
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

// A ball picture's average colour, magenta surround left out.
std::array<double, 3> AverageBall(const QImage &img)
{
    std::array<double, 3> sum{0, 0, 0};
    int count = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (p == kMagenta)
                continue;
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
            ++count;
        }
    // A picture that is all magenta has a count of 0; dividing by 1 instead leaves the average at
    // black.
    for (double &c : sum)
        c /= qMax(1, count);
    return sum;
}

// Turns an sRGB channel from 0 to 255 into linear light from 0 to 1. The curve is straight near
// black and a power above it: 10 gives about 0.003, 128 about 0.216 and 255 gives 1.
double ToLinear(double c)
{
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// An sRGB colour as a person with the given colour vision sees it (a 3 x 3 matrix on linear
// light), in CIELAB under D65.
// A colour vision as a 3 x 3 matrix on linear light, row by row.
using TVision = std::array<double, 9>;

std::array<double, 3> SeenLab(const std::array<double, 3> &rgb, const TVision &vision)
{
    const double lin[3] = {ToLinear(rgb[0]), ToLinear(rgb[1]), ToLinear(rgb[2])};
    double seen[3];
    // The matrices have negative entries and some above 1, so a strong colour can leave the range:
    // full green under the protanopia row for red gives 1.05 and is held at 1.
    for (int i = 0; i < 3; ++i)
        seen[i] = qBound(0.0, vision[size_t(3 * i)] * lin[0] + vision[size_t(3 * i + 1)] * lin[1] + vision[size_t(3 * i + 2)] * lin[2], 1.0);
    // Dividing X and Z by the D65 white point makes white come out as about 1 in X, Y and Z, hence
    // as L 100 with a and b near 0.
    const double X = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
    const double Y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double Z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
    // The cube root is too steep near black, so a straight line replaces it there. Both pieces
    // give about 0.207 at 0.008856, and 0 gives 16/116, which makes L exactly 0 for black.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

} // namespace

// Lets a TVision travel through a test table column. The macro specialises a template, so it has
// to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(TVision)

class TestResources : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row that its partner ending in _data adds, so the two
    // names must stay in step.
    void builtInTexts_data();
    void builtInTexts();
    void listedNumbersAllHaveTexts();
    void missingNumbers_data();
    void missingNumbers();
    void longTextsAreCut_data();
    void longTextsAreCut();
    void unknownHandleGivesNothing();
    void nullModuleIsTheProgramsOwn();
    void balls_data();
    void balls();
    void ballsApartForEveryVision_data();
    void ballsApartForEveryVision();
    void bitmapNames_data();
    void bitmapNames();
    void registeredModuleShadowsNothing();
    void damagedBitmapFromModule();
    void parseTextTable_data();
    void parseTextTable();
};

void TestResources::builtInTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("new") << 1 << "New";
    QTest::newRow("undo hint") << 4 << "Take back last move (press shift to restart the game).";
    QTest::newRow("points") << 29 << "Points";
    QTest::newRow("link name") << 50 << "Plinkora Divo Razududuro";
    QTest::newRow("give up") << 73 << "Current game will be terminated. OK?";
    QTest::newRow("camouflage") << 80 << "Microsoft Word - Document 1";
    QTest::newRow("apostrophe") << 207
                                << "With this option checked, you will get tooltips for the buttons "
                                   "of the main window. Uncheck this checkbox if you don't like them!";
    // These 222 characters are under the limit of 254, so the text must arrive whole.
    QTest::newRow("longest") << 221
                             << "You need to make sure that the Plinkora game files are to be found "
                                "in the directory you have indicated. Move all PLK files manually to "
                                "the folder you have set up and restart the program. Otherwise, "
                                "you'll get a load error.";
    // The comparison is exact: whoever changes the wording in the text table has to change it here
    // as well.
    QTest::newRow("typo kept") << 402
                               << "Publish your the result of the last game (the highlighted one) "
                                  "in the Internet.";
    // The final space is part of the text; a reader that trimmed its lines would fail this row.
    QTest::newRow("trailing space 437")
        << 437 << "There was an error during the attempt to get the result page from the following address: ";
    QTest::newRow("accelerator") << 501 << "Your &name";
    QTest::newRow("accelerator only") << 504 << "&OK";
    QTest::newRow("placeholder") << 600 << "Could not use the picture %s as background.";
    QTest::newRow("default game") << 601 << "Default plinkora game";
    QTest::newRow("brackets") << 605 << "[Anonymous]";
    QTest::newRow("score file") << 606
                                << "Could not open score file. (Maybe, it's the format of a previous "
                                   "version. The file has been kept aside with \".damaged\" added to its name.)";
    QTest::newRow("trailing space 830") << 830 << "Could not open the web link: ";
    QTest::newRow("language") << 9990 << "English";
    QTest::newRow("translator") << 9992 << "Aldren Vossberg";
}

void TestResources::builtInTexts()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(LoadText(ProgramModule, id), text);
}

void TestResources::listedNumbersAllHaveTexts()
{
    // Both ends of a range count. 602 and 9991 are left out on purpose, as missingNumbers expects
    // them to be empty. A text with a new number is checked only once its number is listed here.
    const QList<std::pair<int, int>> ranges = {
        {1, 39},    {50, 51},   {70, 74},   {80, 80},   {200, 213}, {220, 221}, {250, 253},
        {400, 404}, {420, 430}, {435, 437}, {500, 507}, {600, 601}, {603, 606}, {800, 801},
        {810, 813}, {815, 817}, {820, 820}, {830, 830}, {870, 883}, {9990, 9990}, {9992, 9992},
    };
    for (const auto &[first, last] : ranges) {
        for (int id = first; id <= last; ++id) {
            // LoadText hands out at most 254 units, so a length check on this string could not
            // fail. The check below therefore asks the module itself for the uncut text.
            const QString text = LoadText(ProgramModule, id);
            QVERIFY2(!text.isEmpty(), qPrintable(QString::number(id)));
            // A text the table would have to cut is a typing error in the table.
            QCOMPARE_LE(ModuleFor(ProgramModule)->Text(id).size(), 254);
        }
    }
}

void TestResources::missingNumbers_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("zero") << 0;
    QTest::newRow("gap after 44") << 45;
    QTest::newRow("no web score address") << 602;
    QTest::newRow("no help file") << 9991;
    QTest::newRow("negative") << -1;
    // 65537 cut down to 16 bits would be 1 and bring back "New", so the row fails if the number is
    // narrowed on the way.
    QTest::newRow("beyond 16 bits") << 65536 + 1;
}

void TestResources::missingNumbers()
{
    QFETCH(int, id);
    QVERIFY(LoadText(ProgramModule, id).isEmpty());
}

void TestResources::longTextsAreCut_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("loaded");
    const QString a254(254, u'a');
    const QString pair = QString::fromUtf8("\xF0\x9F\x8E\xB2"); // one character, two UTF-16 units
    QTest::newRow("254 kept") << a254 << a254;
    QTest::newRow("255 cut") << a254 + u'b' << a254;
    QTest::newRow("1000 cut") << QString(1000, u'x') << QString(254, u'x');
    // 253 letters and the pair make 255 units. A cut at 254 would keep half of the pair, so the
    // whole character goes and 253 units remain.
    QTest::newRow("pair not split") << QString(253, u'a') + pair << QString(253, u'a');
    // Here the pair takes units 253 and 254 and just fits; only the "z" is dropped.
    QTest::newRow("pair fits") << QString(252, u'a') + pair + u'z' << QString(252, u'a') + pair;
    QTest::newRow("ends at NUL") << QStringLiteral("Game") + QChar(u'\0') + QStringLiteral("over")
                                 << QStringLiteral("Game");
}

void TestResources::longTextsAreCut()
{
    QFETCH(QString, stored);
    QFETCH(QString, loaded);
    TRegistered reg(std::make_shared<TFakeModule>());
    reg.Module().Texts.insert(42, stored);
    QCOMPARE(LoadText(reg.Handle(), 42), loaded);
}

void TestResources::unknownHandleGivesNothing()
{
    // This pointer keeps the module alive after it is unregistered, so the empty answers below
    // come from the dead handle and not from a destroyed object.
    auto module = std::make_shared<TFakeModule>();
    module->Texts.insert(1, QStringLiteral("Neu"));
    module->Bitmaps.insert(QStringLiteral("BALL1"), SmallBmp(2, 2, kMagenta));
    module->Blobs.insert(QStringLiteral("X"), QByteArrayLiteral("x"));
    TModuleHandle gone = 0;
    {
        TRegistered reg(module);
        gone = reg.Handle();
        // Shows that the handle did work while registered; otherwise the checks after the block
        // would prove nothing.
        QCOMPARE(LoadText(gone, 1), QStringLiteral("Neu"));
    }
    const TModuleHandle unknown[] = {gone, gone + 1000, ~TModuleHandle(0)};
    for (const TModuleHandle handle : unknown) {
        QVERIFY(!ModuleFor(handle));
        QVERIFY(LoadText(handle, 1).isEmpty());
        QVERIFY(LoadBitmapResource(handle, QStringLiteral("BALL1")).isNull());
        QVERIFY(LoadDataResource(handle, QStringLiteral("X")).isEmpty());
    }
    // A later module gets a new handle, so the stale one stays dead.
    TRegistered next(std::make_shared<TFakeModule>());
    QVERIFY(next.Handle() != gone);
    QVERIFY(next.Handle() != ProgramModule);
}

void TestResources::nullModuleIsTheProgramsOwn()
{
    // A null module yields the program's own handle, so a caller may later unregister what it got.
    // That call must then change nothing, or the later tests that read built-in texts and pictures
    // would fail too.
    QCOMPARE(RegisterModule(nullptr), ProgramModule);
    UnregisterModule(ProgramModule);
    QVERIFY(ModuleFor(ProgramModule));
    QCOMPARE(LoadText(ProgramModule, 1), QStringLiteral("New"));
}

void TestResources::balls_data()
{
    QTest::addColumn<QString>("name");
    // Hue is in degrees and value runs from 0 to 255, as in QColor. The accepted hues do not
    // overlap (green 140 to 180, yellow 43 to 67, red 345 to 15), so no ball passes in another's
    // row.
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("hueTolerance");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::newRow("green") << "BALL1" << 160 << 20 << 130 << 255;
    QTest::newRow("red") << "BALL2" << 0 << 15 << 110 << 200;
    QTest::newRow("blue") << "BALL3" << 230 << 20 << 100 << 200;
    QTest::newRow("yellow") << "BALL4" << 55 << 12 << 130 << 255;
    QTest::newRow("purple") << "BALL5" << 295 << 20 << 50 << 120;
}

// Every two of the built-in game's balls differ by at least 20 CIELAB units (plainly different
// colours side by side) for normal vision and as simulated for the three kinds of dichromacy
// (Machado, Oliveira and Fernandes 2009, severity 1). A red and a dark red, or a red and a green
// of one lightness, come out as one colour for many players.
void TestResources::ballsApartForEveryVision_data()
{
    QTest::addColumn<TVision>("vision");
    // The identity matrix leaves the colour as it is.
    QTest::newRow("normal") << TVision{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // In this matrix and the two below, each row adds up to 1 within rounding, so greys keep their
    // shade and only coloured light shifts.
    QTest::newRow("deuteranopia") << TVision{0.367322, 0.860646, -0.227968, 0.280085, 0.672501,
                                                           0.047413, -0.011820, 0.042940, 0.968881};
    QTest::newRow("protanopia") << TVision{0.152286, 1.052583, -0.204868, 0.114503, 0.786281,
                                                         0.099216, -0.003882, -0.048116, 1.051998};
    QTest::newRow("tritanopia") << TVision{1.255528, -0.076749, -0.178779, -0.078411, 0.930809,
                                                         0.147602, 0.004733, 0.691367, 0.303900};
}

void TestResources::ballsApartForEveryVision()
{
    QFETCH(TVision, vision);
    std::vector<std::array<double, 3>> seen;
    for (int n = 1; n <= 5; ++n) {
        const QImage img = LoadBitmapResource(ProgramModule, QStringLiteral("BALL%1").arg(n));
        QVERIFY(!img.isNull());
        seen.push_back(SeenLab(AverageBall(img), vision));
    }
    // Five balls make ten pairs, each compared once.
    for (size_t a = 0; a < seen.size(); ++a)
        for (size_t b = a + 1; b < seen.size(); ++b) {
            // The straight-line distance in CIELAB: a difference of 12 in L and 16 in a gives
            // exactly 20, which still passes.
            const double dE = std::hypot(seen[a][0] - seen[b][0], seen[a][1] - seen[b][1], seen[a][2] - seen[b][2]);
            QVERIFY2(dE >= 20, qPrintable(QStringLiteral("BALL%1 and BALL%2 are %3 apart").arg(a + 1).arg(b + 1).arg(dE, 0, 'f', 1)));
        }
}

void TestResources::balls()
{
    QFETCH(QString, name);
    QFETCH(int, hue);
    QFETCH(int, hueTolerance);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);

    const QImage img = LoadBitmapResource(ProgramModule, name);
    // Also stops a null picture, whose size is 0 x 0, before any pixel is read.
    QCOMPARE(img.size(), QSize(25, 25));
    for (const QPoint corner : {QPoint(0, 0), QPoint(24, 0), QPoint(0, 24), QPoint(24, 24)})
        QCOMPARE(img.pixel(corner), kMagenta);

    // The ball is one solid, round piece: each row is magenta, one run of ball, magenta, and the
    // shape is mirror-symmetric. A ball pixel that came out as magenta would punch a hole.
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int y = 0; y < 25; ++y) {
        // Counts the changes from magenta to ball, so a row with a hole in it has two runs and
        // fails. A row without any ball pixel has none and is allowed.
        int runs = 0;
        bool inBall = false;
        for (int x = 0; x < 25; ++x) {
            const QRgb p = img.pixel(x, y);
            const bool ball = p != kMagenta;
            // Column 3 is compared with column 21, and column 12 with itself. Along with the limit
            // of one run, this centres the ball pixels of a row on column 12.
            QCOMPARE(ball, img.pixel(24 - x, y) != kMagenta);
            QCOMPARE(ball, img.pixel(x, 24 - y) != kMagenta);
            if (ball && !inBall)
                ++runs;
            inBall = ball;
            if (ball) {
                sum[0] += qRed(p);
                sum[1] += qGreen(p);
                sum[2] += qBlue(p);
                ++count;
            }
        }
        QCOMPARE_LE(runs, 1);
    }
    // An empty middle row would pass the row checks, as two separate pieces above and below can be
    // symmetric too; the centre pixel rules that out.
    QVERIFY(img.pixel(12, 12) != kMagenta);
    // Round, not a square and not a dot: between a fitting disc's area and the whole square.
    QCOMPARE_GT(count, 350);
    // A disc 25 pixels across covers about 491 of the 625 and lies within the limits; one 21
    // across, at about 346, is too small.
    QCOMPARE_LT(count, 25 * 25 - 100);

    // The count is over 350 by now, so the divisions are sound.
    const QColor average = QColor::fromRgb(qRound(sum[0] / count), qRound(sum[1] / count),
                                           qRound(sum[2] / count));
    QCOMPARE_LE(HueDistance(average.hsvHue(), hue), hueTolerance);
    QCOMPARE_GE(average.value(), minValue);
    QCOMPARE_LE(average.value(), maxValue);
    // QColor reports hue -1 for a grey, only 1 away from red's 0, so the hue check alone would
    // accept a grey ball in the red row.
    QCOMPARE_GT(average.hsvSaturation(), 100);
}

void TestResources::bitmapNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("as stored") << "BALL1" << true;
    QTest::newRow("lower case") << "ball2" << true;
    QTest::newRow("mixed case") << "bAlL3" << true;
    QTest::newRow("capitalised") << "Ball5" << true;
    QTest::newRow("past the last colour") << "BALL6" << false;
    QTest::newRow("prefix only") << "BALL" << false;
    QTest::newRow("with extension") << "BALL1.bmp" << false;
    // This row and the next two make sure that a name is matched as a resource name and not
    // followed as a path, even where the path would lead to a real picture.
    QTest::newRow("resource path") << ":/plk/bitmaps/BALL1.bmp" << false;
    QTest::newRow("climbing out") << "../bitmaps/BALL1" << false;
    QTest::newRow("text table") << "../texts/en" << false;
    QTest::newRow("empty") << "" << false;
}

void TestResources::bitmapNames()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    QCOMPARE(!LoadBitmapResource(ProgramModule, name).isNull(), found);
    // Pictures are not raw data, and the text table is neither.
    QVERIFY(LoadDataResource(ProgramModule, name).isEmpty());
}

void TestResources::registeredModuleShadowsNothing()
{
    TRegistered reg(std::make_shared<TFakeModule>());
    reg.Module().Texts.insert(1, QStringLiteral("Neu"));
    // At 2 x 3 against the built-in 25 x 25, the size alone tells which module answered.
    reg.Module().Bitmaps.insert(QStringLiteral("BALL1"), SmallBmp(2, 3, 0xFF102030));
    reg.Module().Blobs.insert(QStringLiteral("PROGLOGO"), QByteArrayLiteral("logo"));
    TRegistered other(std::make_shared<TFakeModule>());
    other.Module().Texts.insert(1, QStringLiteral("Nouveau"));
    QVERIFY(reg.Handle() != other.Handle());

    // The program's own stay as they are...
    QCOMPARE(LoadText(ProgramModule, 1), QStringLiteral("New"));
    QCOMPARE(LoadBitmapResource(ProgramModule, QStringLiteral("BALL1")).size(), QSize(25, 25));
    // FF D8 opens a JPEG file, so this is the program's logo and not the four letters of the
    // module's entry.
    QVERIFY(LoadDataResource(ProgramModule, QStringLiteral("PROGLOGO")).startsWith("\xFF\xD8"));

    // ...each module answers for itself, names in any case...
    QCOMPARE(LoadText(reg.Handle(), 1), QStringLiteral("Neu"));
    QCOMPARE(LoadText(other.Handle(), 1), QStringLiteral("Nouveau"));
    const QImage own = LoadBitmapResource(reg.Handle(), QStringLiteral("ball1"));
    QCOMPARE(own.size(), QSize(2, 3));
    // The bottom right pixel, so the picture has been decoded to its far corner.
    QCOMPARE(own.pixel(1, 2), QRgb(0xFF102030));
    QCOMPARE(LoadDataResource(reg.Handle(), QStringLiteral("ProgLogo")), QByteArrayLiteral("logo"));

    // ...and what a module lacks is missing there, not taken from the program.
    QVERIFY(LoadText(reg.Handle(), 2).isEmpty());
    // The program has a text 2 and a BALL2, so falling back to it would show up here as a result
    // that is not empty.
    QVERIFY(LoadBitmapResource(reg.Handle(), QStringLiteral("BALL2")).isNull());
    QVERIFY(LoadBitmapResource(other.Handle(), QStringLiteral("BALL1")).isNull());
}

void TestResources::damagedBitmapFromModule()
{
    TRegistered reg(std::make_shared<TFakeModule>());
    const QByteArray good = SmallBmp(4, 4, 0xFF00FF00);
    // Four pixels of 3 bytes make rows of 12 bytes, which need no padding, so the missing 5 bytes
    // are colour data. The loader must refuse such a picture as a whole and not return the rows it
    // has.
    reg.Module().Bitmaps.insert(QStringLiteral("CUT"), good.left(good.size() - 5));
    reg.Module().Bitmaps.insert(QStringLiteral("JUNK"), QByteArray(200, '\xFF'));
    QVERIFY(LoadBitmapResource(reg.Handle(), QStringLiteral("cut")).isNull());
    QVERIFY(LoadBitmapResource(reg.Handle(), QStringLiteral("junk")).isNull());
}

void TestResources::parseTextTable_data()
{
    using TTable = QMap<int, QString>;
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<TTable>("expected");

    QTest::newRow("plain") << QByteArray("1\tNew\n2\tUndo\n") << TTable{{1, "New"}, {2, "Undo"}};
    QTest::newRow("no final line break") << QByteArray("1\tNew") << TTable{{1, "New"}};
    QTest::newRow("CRLF") << QByteArray("1\tA\r\n2\tB\r\n") << TTable{{1, "A"}, {2, "B"}};
    // The literal is split because a hexadecimal escape would otherwise take in the digit 7 that
    // follows it.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "7\tX\n") << TTable{{7, "X"}};
    QTest::newRow("comments and blanks")
        << QByteArray("# 1\tno\n\n   \n3\tyes\n") << TTable{{3, "yes"}};
    QTest::newRow("escapes") << QByteArray("5\ta\\nb\\tc\\\\d\\s") << TTable{{5, "a\nb\tc\\d "}};
    QTest::newRow("unknown escape kept") << QByteArray("5\t50\\% and C:\\x") << TTable{{5, "50\\% and C:\\x"}};
    QTest::newRow("lone final backslash") << QByteArray("5\tab\\") << TTable{{5, "ab\\"}};
    // The input is two backslashes and an n. Read from left to right, the pair becomes one
    // backslash and the n stays a letter; replacing "\n" in a separate pass would make a line
    // break of it.
    QTest::newRow("escaped backslash then n") << QByteArray("5\t\\\\n") << TTable{{5, "\\n"}};
    QTest::newRow("spaces and tabs inside kept")
        << QByteArray("6\t a\tb \n") << TTable{{6, " a\tb "}};
    QTest::newRow("first wins") << QByteArray("7\tfirst\n7\tsecond\n") << TTable{{7, "first"}};
    // An empty entry does not claim its number, so the later line for 8 still counts, unlike in
    // the row above.
    QTest::newRow("empty text left out") << QByteArray("8\t\n8\tlater\n") << TTable{{8, "later"}};
    QTest::newRow("leading zeros") << QByteArray("007\tbond\n") << TTable{{7, "bond"}};
    QTest::newRow("limits") << QByteArray("0\tlow\n65535\thigh\n65536\tno\n")
                            << TTable{{0, "low"}, {65535, "high"}};
    // The first number is too big even for 64 bits. The second is 2^32 + 1, which would turn into
    // 1 if it were cut to 32 bits.
    QTest::newRow("overflowing number") << QByteArray("99999999999999999999\tno\n4294967297\tno\n")
                                        << TTable{};
    // Only digits may stand before the tab. A lenient number parser would take "+1" or " 1", but
    // these lines are dropped.
    QTest::newRow("not numbers") << QByteArray("-1\tno\n+1\tno\n 1\tno\n1 \tno\nx\tno\n\tno\n")
                                 << TTable{};
    QTest::newRow("no tab") << QByteArray("1 New\n1\n") << TTable{};
    // The invalid byte becomes the replacement character; its line is kept and the next one is
    // read as usual.
    QTest::newRow("bad UTF-8 stays readable")
        << QByteArray("9\tA\xFF" "B\n10\tnext\n") << TTable{{9, QStringLiteral("A\uFFFDB")}, {10, "next"}};
    // The length is given because the data starts with NUL bytes, at which a plain C string would
    // end.
    QTest::newRow("only garbage") << QByteArray("\0\0\r\n\xFE\xFF\t\t\n", 9) << TTable{};
    QTest::newRow("nothing") << QByteArray() << TTable{};
}

void TestResources::parseTextTable()
{
    using TTable = QMap<int, QString>;
    QFETCH(QByteArray, input);
    // The alias is needed here: the comma in QMap<int, QString> would split the macro's arguments.
    // Its type must be the one that the column was added with.
    QFETCH(TTable, expected);
    const QHash<int, QString> parsed = ParseTextTable(input);
    TTable got;
    // Copied into a sorted map to match the type of the expected table; the order of the lines
    // plays no part in the comparison.
    for (auto it = parsed.cbegin(); it != parsed.cend(); ++it)
        got.insert(it.key(), it.value());
    QCOMPARE(got, expected);
}

// QImage and QColor work without a GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
