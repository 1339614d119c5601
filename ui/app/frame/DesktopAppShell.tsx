import type { ReactNode } from "react";
import { useRailShown } from "./useRailShown";

/** Indents the content by the rail's width whenever the rail is shown. */
export function DesktopAppShell({ children }: { children: ReactNode }) {
  const railShown = useRailShown();
  return (
    <div
      data-rail={railShown ? "shown" : "hidden"}
      className={`min-h-screen ${railShown ? "pl-16" : ""}`}
    >
      {children}
    </div>
  );
}
