#pragma once
// Checks of how the chat reads to a player rather than whether it loads: reply
// options that the chat answers the same whatever was picked, lines gated on
// what the player did (the replies and story variables they name), and Chinese
// lines written with ASCII ellipses or quotes.
#include <map>
#include <string>
#include <vector>

#include "platform/io/ContentFinding.h"
#include "scenes/DesktopContent.h"
#include "tools/content_check/TableChecks.h"

namespace chat_writing {

// What the desktop itself writes into story variables (the main god, the queue, the shop, the work log, the
// mails read), added to `writes` so that conditions on them count as reachable.
void AddDesktopFacts(const scenes::DesktopContent& desktop, std::multimap<std::string, std::string>& writes);

// Reply groups answered the same whatever was picked, and the conditions of lines and options (events' plain
// name=value clauses are TableChecks' own), judged against `writes`.
void CheckReplies(const TableChecks::Paths& paths, const std::multimap<std::string, std::string>& writes,
                  std::vector<engine::ContentFinding>& out);

// Every text file under Data/ and Jam/ of the resource root.
void CheckChinesePunctuation(std::vector<engine::ContentFinding>& out);

// Whether a condition clause is one the plain name=value check cannot judge: a number comparison or a reply
// clause (选了:ID / 没选:ID).
bool IsSpecialClause(const std::string& clause);

}  // namespace chat_writing
