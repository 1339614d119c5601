// Where the tour's card stands relative to the element it explains.

export const CARD_WIDTH = 380;
/** The card's height is not known before it is drawn; the rules assume this much. */
export const CARD_HEIGHT = 200;
const GAP = 12;
const EDGE = 16;
/** Room kept free at the bottom of the window. */
const BOTTOM_ROOM = 64;
const NARROW_BELOW = 640;
const NARROW_BOTTOM = 80;
const NARROW_TOP_WHEN_BELOW = 0.55;

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface Viewport {
  width: number;
  height: number;
}

export type CardPlacement =
  /** A narrow window: the card spans the width, at the bottom or at the top. */
  | { kind: "band"; at: "top"; top: number; inset: number }
  | { kind: "band"; at: "bottom"; bottom: number; inset: number }
  /** Beside the target; such a card offers no Back. */
  | { kind: "anchored"; top: number; left: number }
  | { kind: "centred" };

const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high));

export function placeCard(target: Box | null, viewport: Viewport): CardPlacement {
  const { width: W, height: H } = viewport;
  if (W < NARROW_BELOW) {
    if (target && target.top + target.height > H * NARROW_TOP_WHEN_BELOW)
      return { kind: "band", at: "top", top: EDGE, inset: EDGE };
    return { kind: "band", at: "bottom", bottom: NARROW_BOTTOM, inset: EDGE };
  }
  if (!target) return { kind: "centred" };

  const top = Math.max(target.top, 0);
  const bottom = Math.min(target.top + target.height, H);
  const limit = H - BOTTOM_ROOM;
  let cardTop: number;
  if (limit - bottom >= CARD_HEIGHT + GAP) cardTop = bottom + GAP;
  else if (top >= CARD_HEIGHT + GAP) cardTop = top - CARD_HEIGHT - GAP;
  else cardTop = EDGE;
  cardTop = clamp(cardTop, EDGE, limit - CARD_HEIGHT - EDGE);

  const centre = target.left + target.width / 2;
  const left = clamp(centre - CARD_WIDTH / 2, EDGE, W - CARD_WIDTH - EDGE);
  return { kind: "anchored", top: cardTop, left };
}

/** How far inside its dialog a dialog step's card keeps. */
const FRAME_INSET = 8;

/**
 * A dialog step's card is drawn inside the dialog, and WebKit clips it to the dialog's box
 * even though it is fixed to the window: the card moves inside the dialog, its top edge first
 * when the dialog is too short for the whole card. `cardHeight` is the card as drawn.
 */
export function keepInFrame(
  placement: CardPlacement,
  frame: Box | null,
  cardHeight: number,
  viewport: Viewport,
): CardPlacement {
  if (!frame) return placement;
  const top = frame.top + FRAME_INSET;
  const bottom = frame.top + frame.height - FRAME_INSET;
  switch (placement.kind) {
    case "anchored":
      return {
        kind: "anchored",
        top: clamp(placement.top, top, bottom - cardHeight),
        left: clamp(
          placement.left,
          frame.left + FRAME_INSET,
          frame.left + frame.width - FRAME_INSET - CARD_WIDTH,
        ),
      };
    case "band":
      return placement.at === "top"
        ? { ...placement, top: Math.max(placement.top, top) }
        : { ...placement, bottom: Math.max(placement.bottom, viewport.height - bottom) };
    case "centred":
      return placement;
  }
}
