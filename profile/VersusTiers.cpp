/*
 * Looks up tier rows in either the attached table, which is only pointed to, or an owned copy.
 * attach() and keep() drop the other source, release() turns the first into the second, and fee()
 * goes through at() so both share one range check.
 */
#include "profile/VersusTiers.h"

#include "engine/core/ClassState.h"

namespace {
// The live screen's table, or nullptr; the copy kept when no screen lives.
const std::vector<VersusTier>* live = nullptr;
std::optional<std::vector<VersusTier>> kept;
const engine::ClassSlot liveSlot("VersusTiers live table", live);
const engine::ClassSlot keptSlot("VersusTiers kept table", kept);
}  // namespace

void VersusTiers::attach(const std::vector<VersusTier>* table) {
    live = table;
    kept.reset();
}

void VersusTiers::release(const std::vector<VersusTier>* table) {
    // A new screen may attach before the old one releases; the late release then no longer matches
    // and must not replace the new table.
    if (!table || live != table) return;
    kept = *table;
    live = nullptr;
}

void VersusTiers::keep(std::vector<VersusTier> tiers) {
    live = nullptr;
    kept = std::move(tiers);
}

bool VersusTiers::known() { return live || kept; }

// The pointer leads into the live table or the kept copy, so it must not be held across attach(),
// release() or keep().
const VersusTier* VersusTiers::at(std::int32_t tier) {
    const std::vector<VersusTier>* table = live ? live : kept ? &*kept : nullptr;
    if (!table || tier < 0 || tier >= static_cast<std::int32_t>(table->size())) return nullptr;
    return &(*table)[static_cast<std::size_t>(tier)];
}

std::optional<std::int32_t> VersusTiers::fee(std::int32_t tier) {
    const VersusTier* row = at(tier);
    return row ? std::optional<std::int32_t>(row->fee) : std::nullopt;
}
