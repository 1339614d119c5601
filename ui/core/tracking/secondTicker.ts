// The one clock every running timer of the interface is drawn from. A timer waits for the next
// whole second, then asks for an animation frame in which every subscriber hears the new tick:
// one frame a second instead of a frame loop, digits that change together, and nothing
// scheduled while no one listens. While the window is hidden the browser holds the frame back,
// so the chain rests until the window returns and the first frame shows the right time.

export type TickListener = (now: number) => void;

/** How long after a second's start its timer fires, so that clock jitter does not fire it early. */
const AFTER_BOUNDARY_MS = 2;

let lastTick = 0;
let lastSecond = -1;
let frame: number | null = null;
let timer: ReturnType<typeof setTimeout> | null = null;
const listeners = new Set<TickListener>();

function onFrame(): void {
  frame = null;
  const now = Date.now();
  const second = Math.floor(now / 1000);
  if (second !== lastSecond) {
    lastSecond = second;
    lastTick = now;
    for (const listener of [...listeners]) listener(now);
  }
  // A listener that left and came back during this frame has already started a new chain.
  if (listeners.size > 0 && !SecondTicker.isRunning) waitForNextSecond();
}

function waitForNextSecond(): void {
  const delay = 1000 - (Date.now() % 1000) + AFTER_BOUNDARY_MS;
  timer = setTimeout(() => {
    timer = null;
    frame = requestAnimationFrame(onFrame);
  }, delay);
}

export const SecondTicker = {
  /** The last published tick; before the first one, the present time. */
  now(): number {
    return lastTick === 0 ? Date.now() : lastTick;
  },

  /** The listener hears the last tick at once, then every new second. Returns the unsubscribe. */
  subscribe(listener: TickListener): () => void {
    listeners.add(listener);
    listener(SecondTicker.now());
    // Starting from rest, the next frame publishes the present second if it is a new one.
    if (frame === null && timer === null) frame = requestAnimationFrame(onFrame);
    return () => {
      SecondTicker.unsubscribe(listener);
    };
  },

  unsubscribe(listener: TickListener): void {
    listeners.delete(listener);
    if (listeners.size > 0) return;
    if (frame !== null) cancelAnimationFrame(frame);
    if (timer !== null) clearTimeout(timer);
    frame = null;
    timer = null;
  },

  /** Whether a timer or a frame callback is waiting (for tests and diagnostics). */
  get isRunning(): boolean {
    return frame !== null || timer !== null;
  },
};
