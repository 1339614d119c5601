import { useEffect, type CSSProperties } from "react";

const PARTICLES = 14;
const COLOURS = ["#3b82f6", "#22c55e", "#f59e0b", "#ef4444", "#a855f7"];
const BURST_MS = 1000;

/** The particles of a closed gap: from the middle of the window, at the pointer's height. */
export function GapBurst({ y, onDone }: { y: number; onDone: () => void }) {
  useEffect(() => {
    const timer = setTimeout(onDone, BURST_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [onDone]);
  return (
    <div aria-hidden className="pointer-events-none fixed z-50" style={{ top: y, left: "50%" }}>
      {Array.from({ length: PARTICLES }, (_, i) => {
        const angle = (i / PARTICLES) * 2 * Math.PI;
        const distance = 40 + (i % 3) * 18;
        const style = {
          "--hl-dx": `${String(Math.round(Math.cos(angle) * distance))}px`,
          "--hl-dy": `${String(Math.round(Math.sin(angle) * distance))}px`,
          background: COLOURS[i % COLOURS.length],
        } as CSSProperties;
        return (
          <span
            key={i}
            style={style}
            className="hl-burst-particle absolute -mt-1 -ml-1 block size-2 rounded-full"
          />
        );
      })}
    </div>
  );
}
