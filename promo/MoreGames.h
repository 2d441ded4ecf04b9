#pragma once
// MoreGames: loads the cross-promotion feed once per run — an XML list of other games fetched
// over HTTP — keeps every game but this one, then downloads their icons, several at once, each
// put in as it arrives (a failed one becomes a placeholder).
// It exists once and survives scene loads; the buttons and the list read it through Instance.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

// One entry of the feed.
struct Game {
    std::string Name;
    std::string PackageName;
    std::shared_ptr<engine::Texture> Icon;  // empty until its download has ended
    std::string IconLink;                   // as written in the feed; trimmed when fetched
};

class MoreGames : public engine::Component {
public:
    // The feed's web address (scene-set; the game takes it from --feed-url / $FLIPSIDE_FEED_URL).
    std::string URL;
    // The kept entries in feed order; absent until the feed has been read.
    std::optional<std::vector<Game>> games;
    static engine::Ref<MoreGames> Instance;
    std::unique_ptr<pugi::xml_document> xmlDocLocal;
    pugi::xpath_node_set xmlGame;

    void Awake() override;

    // True once the list holds an entry and the first entry's icon has arrived.
    bool IsReady() const;
    // The entry at `id` modulo the number of entries; callers test IsReady first.
    Game GetGame(int id) const;
    Game GetRandomGame() const;

    engine::Sequence OnStart();

    // Appends the entries of the feed's "MoreGames/Game" nodes to `out`, leaving out those whose
    // package contains `self`; false (with a log line) where an entry lacks a child and the feed
    // stops there.
    static bool readGames(const pugi::xpath_node_set& entries, const std::string& self, std::vector<Game>& out);
};
