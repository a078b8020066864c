#include "scores/WebScoreRequest.h"

#include "scores/HttpGet.h"
#include "scores/WebScore.h"

namespace plk {

TWebScoreRequest::TWebScoreRequest(QObject *parent) : QObject(parent)
{
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        // The service took too long: the request ends here, as one that got no answer.
        if (FGet && FGet->Running()) {
            FGet->Abort();
            Finish();
        }
    });
}

TWebScoreRequest::~TWebScoreRequest()
{
    Abort();
}

bool TWebScoreRequest::Send(const QString &base, const QString &gameName, const QString &record, int timeoutMs)
{
    Abort();
    FBase = base;
    FGameName = gameName;
    // The address comes from a game type file: only a web address is asked for. The request goes
    // out with the bytes the record was built of.
    const QByteArray address = AddressBytes(WriteScoreAddress(FBase, record));
    if (!UsableBaseAddress(AddressUrl(FBase)) || address.isEmpty())
        return false;
    if (!FGet) {
        FGet = new THttpGet(this);
        connect(FGet, &THttpGet::Finished, this, [this] { Finish(); });
    }
    // Only the start of the answer is used; the rest is read and dropped as it comes. A redirect
    // to another host, port or scheme is refused (and ends as no answer).
    if (!FGet->Get(address, {QByteArrayLiteral("From: ") + LocalProgramId}, MaxStatusLength))
        return false;
    FTimer.start(timeoutMs);
    return true;
}

void TWebScoreRequest::Abort()
{
    FTimer.stop();
    if (FGet)
        FGet->Abort();
}

bool TWebScoreRequest::Running() const
{
    return FGet && FGet->Running();
}

void TWebScoreRequest::Finish()
{
    FTimer.stop();
    // An answer with an error status still carries the status text; only a request that got no
    // answer at all has failed.
    if (!FGet->Answered()) {
        emit Failed();
        return;
    }
    // The status text comes from the network: the page is offered only where the game type's own
    // service lies. A user name and password in the base address are for the request, not for
    // the browser's command line and history.
    QUrl page = AddressUrl(ShowScoreAddress(FBase, FGameName, StatusText(FGet->Body())));
    QUrl base = AddressUrl(FBase);
    page.setUserInfo(QString());
    base.setUserInfo(QString());
    emit Answered(LiesBelow(page, base) ? page : QUrl());
}

} // namespace plk
