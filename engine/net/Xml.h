#pragma once
// XML documents are pugixml's (pugi::xml_document, XPath through select_nodes). What it does
// not have is here.
#include <string>

#include <pugixml.hpp>

namespace engine::xml {

// All text below `node`, in document order, without trimming (text and CDATA of every
// descendant), as a DOM's inner text reads.
std::string innerText(const pugi::xml_node& node);

}  // namespace engine::xml
