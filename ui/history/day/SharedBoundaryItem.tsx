import { memo } from "react";
import { EdgeHandle, type HandleEvents, type HandleState } from "./EdgeHandle";

interface SharedBoundaryItemProps {
  /** The earlier entry, whose end moves together with the later one's start. */
  lowerId: number;
  upperName: string;
  lowerName: string;
  /** Both entries are too short to move the edge. */
  inert: boolean;
  state: HandleState;
  events: HandleEvents;
}

/** The one line two touching entries share, with the one handle that moves both. */
export const SharedBoundaryItem = memo(function SharedBoundaryItem({
  lowerId,
  upperName,
  lowerName,
  inert,
  state,
  events,
}: SharedBoundaryItemProps) {
  return (
    <div className="relative h-0">
      {inert ? (
        <span
          aria-hidden
          className="absolute top-0 left-1/2 h-1.5 w-8 -translate-x-1/2 -translate-y-1/2 rounded-full bg-neutral-300/60 dark:bg-neutral-600/60"
        />
      ) : (
        <EdgeHandle
          entryId={lowerId}
          edge="top"
          label={`Adjust the edge between ${lowerName} and ${upperName}`}
          state={state}
          events={events}
          className="top-0 -translate-y-1/2"
        />
      )}
    </div>
  );
});
