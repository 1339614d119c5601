import type { StripBand } from "./areaStripBands";

/** The narrow strip at a list row's left edge: bands stacked from the top. */
export function AreaStrip({ bands }: { bands: readonly StripBand[] }) {
  return (
    <span
      className="absolute inset-y-0 left-0 flex w-1 flex-col overflow-hidden rounded-l-lg"
      aria-hidden
    >
      {bands.map((band, i) => (
        <span key={i} style={{ height: `${String(band.share)}%`, backgroundColor: band.color }} />
      ))}
    </span>
  );
}
