import { describe, expect, it } from "vitest";
import { keepInFrame, placeCard, type Box, type CardPlacement } from "./cardPlacement";

const WIDE = { width: 1280, height: 800 };
const box = (top: number, left: number, width: number, height: number): Box => ({
  top,
  left,
  width,
  height,
});

describe("where the card stands", () => {
  it.each([
    // room below: 12 px under the target, centred on it
    ["a target near the top", box(100, 400, 200, 50), { top: 162, left: 310 }],
    // no room below (limit 736 − bottom 700 < 212), room above: 212 px above the target's top
    ["a target near the bottom", box(600, 400, 200, 100), { top: 388, left: 310 }],
    // room neither below nor above: 16 from the top
    ["a tall target", box(100, 400, 200, 600), { top: 16, left: 310 }],
    // a target reaching above the window counts from the window's top
    ["a target above the window", box(-300, 400, 200, 400), { top: 112, left: 310 }],
    // a target reaching below the window counts to the window's bottom; placed above it
    ["a target below the window", box(500, 400, 200, 900), { top: 288, left: 310 }],
    // left edge kept 16 px in, right edge kept 16 px in
    ["a target at the left edge", box(100, 0, 40, 40), { top: 152, left: 16 }],
    ["a target at the right edge", box(100, 1250, 30, 40), { top: 152, left: 884 }],
  ])("%s", (_, target, expected) => {
    expect(placeCard(target, WIDE)).toEqual({ kind: "anchored", ...expected });
  });

  it("keeps the card 16 px from the top when the window is too short for the rule", () => {
    expect(placeCard(box(50, 400, 200, 50), { width: 1280, height: 250 })).toEqual({
      kind: "anchored",
      top: 16,
      left: 310,
    });
  });

  it("clamps below-target cards so they end above the bottom room", () => {
    // room below exactly 212: placed under it, and the clamp (≤ 736 − 216 = 520) holds it there
    expect(placeCard(box(474, 400, 200, 50), WIDE)).toEqual({
      kind: "anchored",
      top: 520,
      left: 310,
    });
  });

  it("centres the card without a target", () => {
    expect(placeCard(null, WIDE)).toEqual({ kind: "centred" });
  });

  it.each([
    ["no target", null, "bottom"],
    ["a target in the upper part", box(100, 20, 100, 100), "bottom"],
    ["a target ending below 55 % of the height", box(300, 20, 100, 100), "top"],
  ])("spans a narrow window with %s at the %s", (_, target, at) => {
    const placement = placeCard(target, { width: 600, height: 700 });
    expect(placement).toEqual(
      at === "top"
        ? { kind: "band", at: "top", top: 16, inset: 16 }
        : { kind: "band", at: "bottom", bottom: 80, inset: 16 },
    );
  });
});

describe("a dialog step's card inside its dialog", () => {
  const SMALL = { width: 1024, height: 700 };
  // The activity editor in a small window: 672 wide, from 54 to 648.
  const dialog = box(54, 176, 672, 594);
  const anchored = (top: number, left: number): CardPlacement => ({ kind: "anchored", top, left });

  it.each([
    // a tall target sends the card 16 from the window's top: down to 8 inside the dialog
    ["above the dialog", anchored(16, 322), 215, anchored(62, 322)],
    // below the dialog's foot: up, so that the whole card shows
    ["past the dialog's foot", anchored(520, 322), 215, anchored(425, 322)],
    // a dialog shorter than the card: the top edge stays inside
    ["taller than the dialog", anchored(16, 322), 700, anchored(62, 322)],
    // beside the dialog: moved in from either side
    ["left of the dialog", anchored(100, 16), 215, anchored(100, 184)],
    ["right of the dialog", anchored(100, 628), 215, anchored(100, 460)],
    ["already inside", anchored(200, 322), 215, anchored(200, 322)],
    [
      "a band at the top",
      { kind: "band", at: "top", top: 16, inset: 16 },
      215,
      { kind: "band", at: "top", top: 62, inset: 16 },
    ],
    [
      "a band at the bottom",
      { kind: "band", at: "bottom", bottom: 80, inset: 16 },
      215,
      { kind: "band", at: "bottom", bottom: 80, inset: 16 },
    ],
    ["a centred card", { kind: "centred" }, 215, { kind: "centred" }],
  ] satisfies [string, CardPlacement, number, CardPlacement][])(
    "moves a card %s",
    (_, placement, height, expected) => {
      expect(keepInFrame(placement, dialog, height, SMALL)).toEqual(expected);
    },
  );

  it("brings a bottom band up above a dialog's foot", () => {
    const low = box(100, 16, 600, 560); // its foot 40 px above the window's bottom
    expect(
      keepInFrame({ kind: "band", at: "bottom", bottom: 16, inset: 16 }, low, 215, {
        width: 632,
        height: 700,
      }),
    ).toEqual({ kind: "band", at: "bottom", bottom: 48, inset: 16 });
  });

  it("leaves the card where it is outside a dialog", () => {
    expect(keepInFrame(anchored(16, 322), null, 215, SMALL)).toEqual(anchored(16, 322));
  });
});
