#pragma once
// The contents of a help book in the sitemap form of compiled help (".hhc"): nested lists whose
// items are objects of type "text/sitemap" with the parameters "Name" and "Local". Read leniently,
// as such files are written by hand as often as by tools, and within bounds.

#include <QString>

#include <vector>

namespace plk {

struct TSitemapEntry {
    QString Name;
    QString Local; // the page, as the file gives it (relative, may carry "#part"); may be empty
    std::vector<TSitemapEntry> Children;
};

struct TSitemapLimits {
    int MaxEntries = 20000;
    int MaxDepth = 32; // deeper lists join the deepest level
    int MaxText = 1000; // characters of a name or page
};

// The entries of the sitemap text, in their nesting. Anything that is no entry is passed over.
std::vector<TSitemapEntry> ParseSitemap(const QString &html, const TSitemapLimits &limits = {});

} // namespace plk
