/** The red dot of the running activity; a blank of the same width otherwise, so rows align. */
export function RunningDot({ running, size = 8 }: { running: boolean; size?: number }) {
  return (
    <span
      className="relative inline-flex shrink-0"
      style={{ width: size, height: size }}
      aria-hidden
    >
      {running && (
        <>
          <span className="absolute inline-flex size-full animate-ping rounded-full bg-red-400 opacity-75" />
          <span className="relative inline-flex size-full rounded-full bg-red-500" />
        </>
      )}
    </span>
  );
}
