// The one clock every running timer of the interface is drawn from: one animation-frame loop,
// subscribers woken once per whole second, and nothing scheduled while no one listens (the
// browser also pauses frames while the window is hidden).

export type TickListener = (now: number) => void;

let lastTick = 0;
let lastSecond = -1;
let frame: number | null = null;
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
  if (listeners.size > 0) frame = requestAnimationFrame(onFrame);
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
    frame ??= requestAnimationFrame(onFrame);
    return () => {
      SecondTicker.unsubscribe(listener);
    };
  },

  unsubscribe(listener: TickListener): void {
    listeners.delete(listener);
    if (listeners.size === 0 && frame !== null) {
      cancelAnimationFrame(frame);
      frame = null;
    }
  },

  /** Whether a frame callback is waiting (for tests and diagnostics). */
  get isRunning(): boolean {
    return frame !== null;
  },
};
