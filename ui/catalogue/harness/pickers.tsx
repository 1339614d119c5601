// A development page that shows the pickers alone, for looking at them in both themes:
// /catalogue/harness/pickers.html?view=icon|emoji|activity&theme=light|dark on the dev server.
import { StrictMode, useState } from "react";
import { createRoot } from "react-dom/client";
import "../../app/index.css";
import { cx } from "../../core/ui/cx";
import { SURFACE } from "../../core/ui/styles";
import { ActivityIcon } from "../ActivityIcon.tsx";
import { ActivityPicker } from "../ActivityPicker.tsx";
import { IconEmojiPicker } from "../IconEmojiPicker.tsx";
import { DEFAULT_COLOR } from "../palette.ts";

const params = new URLSearchParams(location.search);
document.documentElement.classList.toggle("dark", params.get("theme") === "dark");

const activities = [
  { id: 1, name: "Morning run", icon: "icon:running", icon_color: "#10b981", trackable: true },
  { id: 2, name: "Deep work", icon: "icon:coding", icon_color: "#3b82f6", trackable: true },
  { id: 3, name: "Éclair baking", icon: "🧁", icon_color: null, trackable: true },
  { id: 4, name: "Trip to France", icon: "🇫🇷", icon_color: null, trackable: true },
  { id: 5, name: "apple picking", icon: null, icon_color: null, trackable: true },
  { id: 6, name: "Reading", icon: "icon:book", icon_color: "#f59e0b", trackable: true },
];

function Harness() {
  const view = params.get("view") ?? "icon";
  const [value, setValue] = useState<string | null>(view === "icon" ? "icon:running" : null);
  const [color, setColor] = useState<string>(DEFAULT_COLOR);
  const [activity, setActivity] = useState<number | null>(2);
  return (
    <main className="flex min-h-screen items-start justify-center bg-neutral-100 p-6 dark:bg-neutral-950">
      {view === "activity" ? (
        <div className={cx(SURFACE, "flex w-full max-w-md flex-col gap-2 rounded-xl p-6")}>
          <label className="text-sm font-medium" htmlFor="parent">
            Parent Activity
          </label>
          <ActivityPicker
            id="parent"
            activities={activities}
            value={activity}
            onChange={setActivity}
            showIcons
          />
        </div>
      ) : (
        <div className={cx(SURFACE, "flex w-full max-w-lg flex-col rounded-xl p-6")}>
          <IconEmojiPicker
            value={value}
            iconColor={color}
            onSelect={setValue}
            onColorChange={setColor}
            onClose={() => undefined}
            keepOpen
          />
          <p className="mt-3 flex items-center gap-2 text-xs text-neutral-500" data-testid="value">
            Value: <ActivityIcon icon={value} color={color} size={16} /> {value ?? "none"}
          </p>
        </div>
      )}
    </main>
  );
}

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <Harness />
    </StrictMode>,
  );
}
