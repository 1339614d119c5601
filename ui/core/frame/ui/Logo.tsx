// The tile's navy would melt into a dark page: a thin light edge (drawn in dark only) keeps its shape.
export function Logo({ className = "size-10" }: { className?: string }) {
  return (
    <img
      src="/favicon.svg"
      alt="Logo"
      className={`rounded-[22%] outline-1 outline-logo-edge ${className}`}
    />
  );
}
