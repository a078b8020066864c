// The game's queue of waiting requests: what it keeps, what replaces what, and which request comes
// out next for the board at the end of its move and for the game.

#include "engine/WaitingRequests.h"

#include <QtTest>

using namespace plk;

namespace {

using TKind = TWaitingRequest::TKind;

// "name", "name:game" or "name#n" for a request of the game; a "*" after the name makes it one the
// board took during its move.
TWaitingRequest Parse(const QString &text)
{
    // Maps the names used in the test tables to kinds. A name missing here raises no error:
    // value() then returns the zero-valued kind, so a misspelt name yields a wrong request.
    static const QMap<QString, TKind> kinds{
        {"click", TWaitingRequest::Click}, {"undo", TWaitingRequest::Undo},        {"restart", TWaitingRequest::Restart},
        {"new", TWaitingRequest::NewGame}, {"change", TWaitingRequest::ChangeGame}, {"reload", TWaitingRequest::ReloadGame},
        {"close", TWaitingRequest::Close}, {"scores", TWaitingRequest::ShowScores}, {"config", TWaitingRequest::Config},
        {"about", TWaitingRequest::About}};
    QString rest = text;
    // The star is noted and removed before the text is split, so that "click*#4" becomes "click#4"
    // and gives the plain name "click" and tile 4.
    const bool atMoveEnd = rest.contains(u'*');
    rest.remove(u'*');
    // Without a colon this section is empty. Likewise, a text without "#" gives tile 0, since
    // toInt() turns an empty string into 0.
    const QString game = rest.section(u':', 1);
    const int tile = rest.section(u'#', 1).toInt();
    const QString name = rest.section(u':', 0, 0).section(u'#', 0, 0);
    // The end-of-move form is built from the kind alone, so a game name after a starred request
    // would be lost.
    TWaitingRequest request = atMoveEnd ? TWaitingRequest::AtEndOfMove(kinds.value(name)) : TWaitingRequest(kinds.value(name), game);
    request.Tile = tile;
    return request;
}

// The inverse of Parse, for comparing requests as text. Expected strings must use its order: name,
// star, game, tile. Tile 0 is left out, so "click#0" would come back as "click".
QString Describe(const TWaitingRequest &request)
{
    // Indexed by the numeric value of Kind, so the order here must follow the enum's values.
    static const char *const names[] = {"click", "undo", "restart", "new", "change", "reload", "close", "scores", "config", "about"};
    QString text = QLatin1String(names[request.Kind]);
    if (request.AtMoveEnd)
        text += u'*';
    if (!request.Game.isEmpty())
        text += u':' + request.Game;
    if (request.Tile != 0)
        text += u'#' + QString::number(request.Tile);
    return text;
}

} // namespace

// Qt Test runs the private slots as tests, and the _data slot supplies the rows for the slot of
// the same name.
class TstWaitingRequests : public QObject {
    Q_OBJECT
private slots:
    void keepAndTake_data();
    void keepAndTake();
    void droppingTheMovesRequestsKeepsTheRest();
};

void TstWaitingRequests::keepAndTake_data()
{
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("atMoveEnd"); // as TakeAtMoveEnd hands them out
    QTest::addColumn<QStringList>("next");      // as TakeNext hands them out
    // Without a star, clicks and undos wait in line with the other requests; the star, not the
    // kind, sends a request to the end of the move.
    QTest::newRow("in the order they came") << QStringList{"undo", "click#3", "restart", "scores"} << QStringList{}
                                            << QStringList{"undo", "click#3", "restart", "scores"};
    QTest::newRow("the move's clicks and undos come out ahead of older requests")
        << QStringList{"new", "click*#1", "scores", "undo*", "click*#2"} << QStringList{"click*#1", "undo*", "click*#2"}
        << QStringList{"new", "scores"};
    QTest::newRow("a window about to close takes nothing more, but the move's clicks still wait")
        << QStringList{"close", "new", "scores", "undo", "click*#4"} << QStringList{"click*#4"} << QStringList{"close"};
    QTest::newRow("one waiting window of each kind") << QStringList{"scores", "about", "scores", "config", "about"}
                                                     << QStringList{} << QStringList{"scores", "about", "config"};
    // "change:A" ousts "new" and is itself ousted by "reload:B", which takes its place at the end,
    // not where "new" stood. The undo and the click between them stay.
    QTest::newRow("only the newest request that replaces the game counts")
        << QStringList{"new", "undo", "change:A", "click#2", "reload:B"} << QStringList{}
        << QStringList{"undo", "click#2", "reload:B"};
    QTest::newRow("a close ends the waiting replacements of the game")
        << QStringList{"change:A", "scores", "new", "close"} << QStringList{} << QStringList{"scores", "close"};
}

void TstWaitingRequests::keepAndTake()
{
    QFETCH(QStringList, kept);
    QFETCH(QStringList, atMoveEnd);
    QFETCH(QStringList, next);
    TWaitingRequests queue;
    for (const QString &request : kept)
        queue.Keep(Parse(request));
    // Listing comes before taking, and the loop below must still find the same requests:
    // AtMoveEnd() only looks, TakeAtMoveEnd() removes.
    QStringList listed;
    for (const TWaitingRequest &request : queue.AtMoveEnd())
        listed << Describe(request);
    QCOMPARE(listed, atMoveEnd);
    QCOMPARE(queue.HasNext(), !next.isEmpty());

    QStringList taken;
    // Each pass takes one request, and the empty optional of a drained queue ends the loop.
    while (const std::optional<TWaitingRequest> request = queue.TakeAtMoveEnd())
        taken << Describe(*request);
    QCOMPARE(taken, atMoveEnd);
    taken.clear();
    while (const std::optional<TWaitingRequest> request = queue.TakeNext())
        taken << Describe(*request);
    QCOMPARE(taken, next);
    QVERIFY(!queue.HasNext());
}

// The board's tiles go, or an undo empties the log: only what waited for its move goes with them.
void TstWaitingRequests::droppingTheMovesRequestsKeepsTheRest()
{
    TWaitingRequests queue;
    // The two kinds alternate, so the drop has to pick out the starred requests and leave the
    // others in their order.
    for (const char *request : {"click*#1", "new", "undo*", "about"})
        queue.Keep(Parse(QLatin1String(request)));
    queue.DropAtMoveEnd();
    QVERIFY(queue.AtMoveEnd().empty());
    QVERIFY(!queue.TakeAtMoveEnd());
    QCOMPARE(Describe(*queue.TakeNext()), QStringLiteral("new"));
    QCOMPARE(Describe(*queue.TakeNext()), QStringLiteral("about"));
    QVERIFY(!queue.HasNext());
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstWaitingRequests)
#include "tst_waitingrequests.moc"
