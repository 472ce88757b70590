// What an item of Tarnwick with extras does by itself when it is chosen: its behaviour (its check
// toggles, or its radio group's mark moves to it), its Edit role (a command sent to the focused
// edit control) and whether its choice leaves its menu open. They live in the item's own data
// (MIIM_DATA), so they move and go with the item whatever action moves or deletes it. No Windows
// call here: the outline's reader uses them too.
#pragma once

#include <cstdint>
#include <optional>

namespace tarnwick {

// The values of "Set Item Behaviour"; the data has room for values up to 15.
enum class ItemBehaviour : uint8_t {
    None = 0,
    TogglesCheck = 1,
    MovesRadioMark = 2,
};
constexpr int32_t kLastBehaviour = 2;

// The values of "Set Item Role", in its parameter's order.
enum class EditRole : uint8_t {
    None = 0,
    Undo = 1,
    Cut = 2,
    Copy = 3,
    Paste = 4,
    Delete = 5,
    SelectAll = 6,
};
constexpr int32_t kLastRole = 6;

struct ItemTraits {
    ItemBehaviour behaviour = ItemBehaviour::None;
    EditRole role = EditRole::None;
    bool staysOpen = false;  // its choice leaves its menu open ("Set Item Stays Open")

    constexpr bool any() const { return behaviour != ItemBehaviour::None || role != EditRole::None || staysOpen; }
    constexpr bool operator==(const ItemTraits&) const = default;
};

// The item's data holds the traits with a tag in its top 16 bits, the behaviour in bits 0-3, the
// role in bits 4-7 and whether it stays open in bit 8, and the item's help slot in bits 9-15
// (below). An item with no traits and no help has the data 0, as Windows gives it. The tag lies in
// the upper half of the address space, which 32-bit Windows keeps for itself unless the host is
// large-address-aware, so an application's pointer hardly ever has it.
constexpr uint32_t kTraitsTag = 0xE7A50000u;
constexpr uint32_t kTagMask = 0xFFFF0000u;
constexpr uint32_t kStaysOpenBit = 1u << 8;

constexpr uint32_t packedTraits(ItemTraits traits) {
    if (!traits.any()) {
        return 0;
    }
    return kTraitsTag | static_cast<uint32_t>(traits.behaviour) | (static_cast<uint32_t>(traits.role) << 4) |
           (traits.staysOpen ? kStaysOpenBit : 0);
}

// The traits of an item's data: none for 0, nothing for data that is not the object's (the
// application's own, an owner-drawn item's), which is never read as traits nor written over.
constexpr std::optional<ItemTraits> traitsOfData(uintptr_t data) {
    if (data == 0) {
        return ItemTraits{};
    }
    if ((data & kTagMask) != kTraitsTag) {
        return std::nullopt;
    }
    const auto behaviour = static_cast<int32_t>(data & 0xF);
    const auto role = static_cast<int32_t>((data >> 4) & 0xF);
    if (behaviour > kLastBehaviour || role > kLastRole) {
        return std::nullopt;
    }
    return ItemTraits{static_cast<ItemBehaviour>(behaviour), static_cast<EditRole>(role), (data & kStaysOpenBit) != 0};
}

// Which of its menu's help texts is the item's (store/extras/item_help.h): 1 to 127, 0 for none.
constexpr uint32_t kHelpSlotShift = 9;
constexpr uint32_t kHelpSlotMask = 0x7Fu << kHelpSlotShift;
constexpr uint32_t kMostHelpSlot = 127;
// The bits of the object's data that are not the traits: the help slot.
constexpr uint32_t kBesideTraitsMask = kHelpSlotMask;

// The object's data with its low bits, the tag only while some bit is set.
constexpr uint32_t taggedData(uint32_t bits) {
    return bits == 0 ? 0 : kTraitsTag | bits;
}

// The object's data (0 or tagged) with the traits written and its other bits kept.
constexpr uint32_t dataWithTraits(uint32_t data, ItemTraits traits) {
    return taggedData((data & kBesideTraitsMask) | (packedTraits(traits) & ~kTagMask));
}

// The help slot of the object's data, 0 for the application's own.
constexpr uint32_t helpSlotOfData(uintptr_t data) {
    return (data & kTagMask) == kTraitsTag ? (static_cast<uint32_t>(data) & kHelpSlotMask) >> kHelpSlotShift : 0;
}

// The object's data (0 or tagged) with the help slot written and its other bits kept.
constexpr uint32_t dataWithHelpSlot(uint32_t data, uint32_t slot) {
    return taggedData((data & ~kTagMask & ~kHelpSlotMask) | ((slot << kHelpSlotShift) & kHelpSlotMask));
}

static_assert(helpSlotOfData(dataWithHelpSlot(packedTraits({ItemBehaviour::TogglesCheck, EditRole::Copy}), 127)) ==
              127);
static_assert(dataWithHelpSlot(dataWithHelpSlot(0, 5), 0) == 0 && helpSlotOfData(0x00401000) == 0);
static_assert(traitsOfData(dataWithTraits(dataWithHelpSlot(0, 3), {ItemBehaviour::MovesRadioMark, EditRole::None})) ==
              ItemTraits{ItemBehaviour::MovesRadioMark, EditRole::None});
static_assert(traitsOfData(packedTraits({ItemBehaviour::MovesRadioMark, EditRole::SelectAll})) ==
              ItemTraits{ItemBehaviour::MovesRadioMark, EditRole::SelectAll});
static_assert(dataWithTraits(dataWithHelpSlot(kTraitsTag | kStaysOpenBit, 3), {}) == dataWithHelpSlot(0, 3));
static_assert(packedTraits({.staysOpen = true}) == (kTraitsTag | kStaysOpenBit) &&
              traitsOfData(kTraitsTag | kStaysOpenBit | 1) ==
                  ItemTraits{ItemBehaviour::TogglesCheck, EditRole::None, true});
static_assert(packedTraits({}) == 0 && traitsOfData(0x00401000) == std::nullopt);

}  // namespace tarnwick
