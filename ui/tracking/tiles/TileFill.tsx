import { memo } from "react";

interface TileFillProps {
  /** Height above the 4 px base, in percent of the tile. */
  percent: number;
  tint: string;
  opacity: number;
  running: boolean;
  size: number;
}

const BUBBLES = [
  { left: "22%", delay: "0s", size: 4 },
  { left: "55%", delay: "0.9s", size: 3 },
  { left: "78%", delay: "1.7s", size: 5 },
];

/** The fill rising from the tile's bottom; it waves and bubbles while the activity runs. */
export const TileFill = memo(function TileFill({
  percent,
  tint,
  opacity,
  running,
  size,
}: TileFillProps) {
  const wave = Math.max(4, Math.round(size * 0.06));
  return (
    <span
      className="pointer-events-none absolute inset-x-0 bottom-0 transition-[height] duration-500"
      style={{ height: `calc(${String(percent)}% + 4px)` }}
      aria-hidden
    >
      <span className="absolute inset-0" style={{ backgroundColor: tint, opacity }} />
      {running && (
        <>
          <span
            className="absolute inset-x-0 overflow-hidden"
            style={{ top: -wave + 1, height: wave }}
          >
            <svg
              className="animate-wave absolute top-0 left-0 h-full w-[200%]"
              viewBox="0 0 200 10"
              preserveAspectRatio="none"
            >
              <path
                d="M0 5 Q 12.5 0 25 5 T 50 5 T 75 5 T 100 5 T 125 5 T 150 5 T 175 5 T 200 5 V 10 H 0 Z"
                fill={tint}
                opacity={opacity}
              />
            </svg>
          </span>
          {BUBBLES.map((bubble) => (
            <span
              key={bubble.left}
              className="animate-bubble absolute bottom-1 rounded-full"
              style={{
                left: bubble.left,
                width: bubble.size,
                height: bubble.size,
                backgroundColor: tint,
                animationDelay: bubble.delay,
                ["--rise" as string]: `-${String(Math.round(size * 0.35))}px`,
              }}
            />
          ))}
        </>
      )}
    </span>
  );
});
