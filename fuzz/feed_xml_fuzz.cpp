// The more-games feed: parsed as the loader parses it, then its entries read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Debug.h"
#include "promo/MoreGames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Debug::setEcho(false), true);
    (void)quiet;
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata)) return 0;
    std::vector<Game> games;
    MoreGames::readGames(doc.select_nodes("MoreGames/Game"), "com.tarnu.flipsidemoto", games);
    engine::Debug::clearCapture();
    return 0;
}
