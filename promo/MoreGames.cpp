/*
 * Runs the whole feed load as one coroutine: Awake() claims Instance and starts OnStart(), which
 * fetches and parses the XML, fills games through readGames() and then sets each entry's icon by
 * its index. Other code can read games while OnStart() is suspended, so it may see entries whose
 * Icon is still null. IsReady() tells when the first entry can be shown.
 */
#include "promo/MoreGames.h"

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/net/Http.h"
#include "engine/net/Xml.h"
#include "promo/PlaceholderIcon.h"
#include "promo/StoreLink.h"

using namespace engine;

Ref<MoreGames> MoreGames::Instance;
static const engine::ClassSlot InstanceSlot("MoreGames::Instance", MoreGames::Instance);

namespace {

constexpr const char* kGamePath = "MoreGames/Game";
constexpr std::size_t kIconsAtOnce = 8;  // icon downloads in flight at a time

// Cuts white space from both ends and keeps it inside: for two spaces, "a b" and a newline, first
// is 2, the last kept index is 4, and 4 - 2 + 1 = 3 characters remain. A blank string returns
// early because substr() would throw on npos.
std::string trimmed(const std::string& s) {
    constexpr const char* kSpace = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

void MoreGames::Awake() {
    if (Instance && Instance.get() != this) {
        destroy(gameObject());  // the copy made by loading the menu scene again
        // Leaving here keeps the copy from taking over Instance or starting a second download.
        return;
    }
    Instance = this;
    dontDestroyOnLoad(gameObject());
    startSequence("OnStart", OnStart());
}

bool MoreGames::IsReady() const { return games && !games->empty() && games->front().Icon != nullptr; }

// Wraps around the list, so with 5 entries id 7 gives entry 2. The list must exist and hold an
// entry, or the modulo divides by zero, and id must not be negative. The result is a copy: an icon
// that arrives later does not reach it.
Game MoreGames::GetGame(int id) const {
    const int count = static_cast<int>(games->size());
    return (*games)[static_cast<std::size_t>(id % count)];
}

// Gives the first entry each time, the one whose icon IsReady() has tested.
Game MoreGames::GetRandomGame() const { return GetGame(0); }

bool MoreGames::readGames(const pugi::xpath_node_set& entries, const std::string& self, std::vector<Game>& out) {
    for (const pugi::xpath_node& entry : entries) {
        const pugi::xml_node node = entry.node();
        const pugi::xml_node package = node.child("PackageName");
        if (!package) {
            Debug::log("more games: a Game entry has no PackageName; the feed stops there");
            return false;
        }
        const std::string packageName = xml::innerText(package);
        // This is a substring test, so a package that merely extends this game's identifier is
        // left out too.
        if (packageName.find(self) != std::string::npos) continue;
        const pugi::xml_node name = node.child("Name");
        const pugi::xml_node icon = node.child("Icon");
        if (!name || !icon) {
            Debug::log("more games: the entry " + packageName + " has no " + (name ? "Icon" : "Name") +
                       "; the feed stops there");
            return false;
        }
        out.push_back(Game{xml::innerText(name), packageName, nullptr, xml::innerText(icon)});
    }
    return true;
}

Sequence MoreGames::OnStart() {
    std::shared_ptr<HttpRequest> feed;
    if (!URL.empty()) {
        feed = Http::get(URL);
        // A plain pointer in the condition (see until() in Sequence.h); `feed` keeps it alive.
        const HttpRequest* pending = feed.get();
        co_await until([pending] { return pending->done(); });
    }
    if (!feed || feed->bytes() <= 0) {
        const std::string why = !feed                    ? "no feed address set"
                                : feed->error().empty() ? "no feed (the answer from " + URL + " was empty)"
                                                        : "no feed (" + feed->error() + ")";
        Debug::log("more games: " + why);
        stopAllSequences();
        co_return;
    }

    // The document is a member because the nodes in xmlGame point into it and do not keep it
    // alive.
    xmlDocLocal = std::make_unique<pugi::xml_document>();
    // Whitespace-only text is kept too: an element's inner text is all the text below it.
    const pugi::xml_parse_result parsed = xmlDocLocal->load_buffer(feed->text().data(), feed->text().size(),
                                                                   pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        Debug::log(std::string("more games: the feed is not well-formed XML (") + parsed.description() + " at byte " +
                   std::to_string(parsed.offset) + ")");
        co_return;
    }
    games.emplace();
    xmlGame = xmlDocLocal->select_nodes(kGamePath);
    // On false, the entries read before the bad one stay in games, but no icon is requested, so
    // IsReady() stays false.
    if (!readGames(xmlGame, promo::applicationIdentifier(), *games)) co_return;

    // Several icons at once, each put in as it arrives: a slow or hanging host holds back only
    // its own icon (until its timeout gives it a placeholder), not the ones after it.
    std::vector<std::shared_ptr<HttpRequest>> downloads(games->size());
    // next counts the downloads started and finished those ended, so their difference is the
    // number in flight. With next at 8 and finished at 3, 5 are in flight and 3 more start, taking
    // next to 11.
    std::size_t next = 0, finished = 0;
    while (finished < games->size()) {
        std::size_t inFlight = next - finished;
        for (; next < games->size() && inFlight < kIconsAtOnce; ++next, ++inFlight)
            downloads[next] = Http::getImage(trimmed((*games)[next].IconLink));
        for (std::size_t i = 0; i < next; ++i) {
            // An empty slot was already handled on an earlier pass; the reset below empties it so
            // that no download is counted twice.
            if (!downloads[i] || !downloads[i]->done()) continue;
            if (downloads[i]->texture()) {
                (*games)[i].Icon = downloads[i]->texture();
            } else {
                // A failed download still gives the entry an icon, so a broken first icon does not
                // keep IsReady() false.
                Debug::log("more games: icon of " + (*games)[i].Name + " not loaded (" + downloads[i]->error() +
                           "); showing a placeholder");
                (*games)[i].Icon = promo::placeholderIcon();
            }
            downloads[i].reset();
            ++finished;
        }
        // Without this pause the loop would spin within one frame while downloads are pending;
        // after the last one it ends at once.
        if (finished < games->size()) co_await nextFrame();
    }
}
