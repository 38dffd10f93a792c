#pragma once

#include <cstdint>

#include "render/sprite_factory.hpp"

// The game's procedural art, registered by sprite name. Each file draws one family.
namespace render::art {

// Interface art is drawn at this many pixels per canvas unit, so that it stays sharp on large
// windows.
inline constexpr float kArtPpu = 2.f;
// An empty image of w × h canvas units at kArtPpu pixels a unit.
Image ArtCanvas(float w, float h);

// A full-screen backdrop (1560 × 960 pixels, ppu 1): a radial glow from `centre` to `edge`, a
// faint lattice of small gold diamonds and a vignette.
struct BackdropStyle {
  uint32_t centre, edge;
  float glow_y, glow_radius;      // of the height and the width
  float cell_x, cell_y, diamond;  // lattice spacing and diamond half-size, pixels
  float lattice_alpha;
  float vignette_radius, vignette_alpha;
};
Image Backdrop(const BackdropStyle& style);

// A rounded frame that stretches (9-slice) to any size: `fill` inside a `border` of `border_w`,
// on an outer `glow` (alpha 0: none). Sizes in canvas units.
Image Frame(float w, float h, float radius, Paint fill, Rgba border, float border_w, Rgba glow);

// Everything below, in one call.
void RegisterAll(SpriteFactory& factory);

// Currency icons, frames, buttons, backgrounds and other interface pieces.
void RegisterInterface(SpriteFactory& factory);

// The simulated ad service's picture and its "Quảng cáo" badge.
void RegisterAds(SpriteFactory& factory);

// Reward panels (missions, time bonus, online rewards).
void RegisterRewards(SpriteFactory& factory);

// The fourteen avatars "avatar_id_1" … "avatar_id_14", the current-avatar mark and the shop's
// avatar card.
void RegisterAvatars(SpriteFactory& factory);

// The shop's packs, card, ribbons and badges, and the pieces of the checkout, daily bonus and
// rating panels.
void RegisterShop(SpriteFactory& factory);

// The lobby: mode cards, menu icons, player card pieces, dots, leaderboard rows.
void RegisterLobby(SpriteFactory& factory);

// The 52 card faces "card_id_0" … "card_id_51", the back "card_id_52", a card's shadow and its
// penalty mark.
void RegisterCards(SpriteFactory& factory);

// The table: the room, the normal and VIP tables, seat pieces, timer, hint, badges, buttons.
void RegisterTable(SpriteFactory& factory);

// The result stamps of a match ("txt_thang" … "txt_denlang"), the five instant-win banners
// ("txt_special_…") and the chop's stamps ("txt_chat_heo", "txt_chat_tuquy") and flash.
void RegisterResults(SpriteFactory& factory);

// The classic table's panels: results board rows and medals, the side question's pieces, the
// stake slider and the seat-mode tiles.
void RegisterTablePanels(SpriteFactory& factory);

// The climbing tower: its room, emblem, floor button, ranking bars and highlight, and the
// revival and result pictures.
void RegisterTower(SpriteFactory& factory);

// The letter event: its button's two frames, the board's cell faces, the phrases' letter slots
// and the in-match ticket bar.
void RegisterEvent(SpriteFactory& factory);

// The league: badges "league_1" … "league_8", the zone's backdrop "bg_league", standings rows
// and movement markers, the versus plate and the trophy.
void RegisterLeague(SpriteFactory& factory);

}  // namespace render::art
