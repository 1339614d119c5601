import { Search, X } from "lucide-react";
import { createElement, useId, useState, type ReactNode } from "react";
import { Button, IconButton } from "../core/ui/Button";
import { cx } from "../core/ui/cx";
import { INPUT_CLASS } from "../core/ui/TextField";
import { MUTED_TEXT } from "../core/ui/styles";
import { FOCUS, OUTLINE_STYLE } from "./focusRing.ts";
import { moveFocusInGrid } from "./gridKeys.ts";
import { ActivityIcon } from "./ActivityIcon.tsx";
import { EMOJI_CATEGORIES, EMOJI_LABELS } from "./emoji/emojiCatalogue.ts";
import { EMOJI_KEYWORDS } from "./emoji/emojiKeywords.ts";
import { ICON_CATEGORIES } from "./iconCategories.ts";
import { ICON_GLYPHS } from "./iconGlyphs.ts";
import { ICON_KEYWORDS } from "./iconKeywords.ts";
import { ICON_PREFIX, iconKeyOf, type IconKey } from "./iconKeys.ts";
import { PALETTE } from "./palette.ts";
import {
  EMOJI_RESULT_LIMIT,
  ICON_RESULT_LIMIT,
  firstResults,
  searchEmoji,
  searchIcons,
  searchTerm,
} from "./pickerSearch.ts";

export interface IconEmojiPickerProps {
  /** The activity's icon value as it stands. */
  value: string | null;
  /** The colour icons are drawn in. */
  iconColor: string;
  /** Called with the chosen emoji, or with "icon:<key>" on Save. */
  onSelect: (value: string) => void;
  onColorChange: (color: string) => void;
  onClose: () => void;
  /** Stay open after a choice instead of calling onClose. */
  keepOpen?: boolean;
}

type Tab = "emoji" | "icon";

const FIRST_CATEGORY: Record<Tab, string> = { emoji: "Smileys", icon: "Sports" };

const CELL = cx(
  "flex size-10 items-center justify-center rounded-md hover:bg-neutral-100 dark:hover:bg-neutral-800",
  FOCUS,
);
const GRID = "grid grid-cols-[repeat(auto-fill,minmax(2.5rem,1fr))] gap-1 p-1";

/** Chooses an activity's picture: an emoji at once, or an icon with a colour and Save. */
export function IconEmojiPicker({
  value,
  iconColor,
  onSelect,
  onColorChange,
  onClose,
  keepOpen = false,
}: IconEmojiPickerProps) {
  const startTab: Tab = value?.startsWith(ICON_PREFIX) === true ? "icon" : "emoji";
  const [tab, setTab] = useState<Tab>(startTab);
  const [category, setCategory] = useState(FIRST_CATEGORY[startTab]);
  const [selected, setSelected] = useState<IconKey | null>(() => iconKeyOf(value));
  const [search, setSearch] = useState("");
  const searchId = useId();

  const term = searchTerm(search);
  const searching = term !== "";
  const withIconControls = searching ? selected !== null : tab === "icon";

  const finish = (chosen: string) => {
    onSelect(chosen);
    if (!keepOpen) onClose();
  };
  const switchTab = (next: Tab) => {
    setTab(next);
    setCategory(FIRST_CATEGORY[next]);
    setSearch("");
  };

  const iconCell = (key: IconKey) => (
    <button
      key={key}
      type="button"
      className={cx(
        CELL,
        key === selected && "bg-blue-50 ring-2 ring-blue-500 dark:bg-blue-950 dark:ring-blue-400",
      )}
      aria-label={key}
      aria-pressed={key === selected}
      title={ICON_KEYWORDS[key]}
      onClick={() => {
        setSelected(key);
      }}
    >
      {createElement(ICON_GLYPHS[key], { size: 22, color: iconColor, "aria-hidden": true })}
    </button>
  );
  const emojiCell = (emoji: string) => (
    <button
      key={emoji}
      type="button"
      className={CELL}
      aria-label={EMOJI_LABELS[emoji] ?? emoji}
      title={EMOJI_KEYWORDS[emoji] ?? EMOJI_LABELS[emoji]}
      onClick={() => {
        finish(emoji);
      }}
    >
      <ActivityIcon icon={emoji} size={24} />
    </button>
  );

  return (
    <div className="flex max-h-[min(600px,80vh)] min-h-0 flex-col gap-3">
      <div className="flex items-center justify-between gap-2">
        <h2 className="text-lg leading-tight font-semibold">Select Icon or Emoji</h2>
        <IconButton label="Close" className={OUTLINE_STYLE} onClick={onClose}>
          <X className="size-4" aria-hidden />
        </IconButton>
      </div>

      <div className="grid grid-cols-2 gap-1 rounded-lg bg-neutral-100 p-1 dark:bg-neutral-800">
        {(["emoji", "icon"] as const).map((name) => (
          <button
            key={name}
            type="button"
            aria-pressed={tab === name}
            className={cx(
              "h-8 rounded-md text-sm font-medium",
              tab === name
                ? "bg-white shadow-sm dark:bg-neutral-950"
                : "text-neutral-600 hover:text-neutral-900 dark:text-neutral-400 dark:hover:text-neutral-100",
              FOCUS,
            )}
            onClick={() => {
              switchTab(name);
            }}
          >
            {name === "emoji" ? "Emojis" : "Icons"}
          </button>
        ))}
      </div>

      <div className="relative">
        <Search
          className="pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2 text-neutral-400"
          aria-hidden
        />
        <input
          id={searchId}
          type="text"
          aria-label="Search icons and emojis"
          placeholder="Search icons and emojis..."
          value={search}
          className={cx(
            INPUT_CLASS,
            "border-neutral-300 pr-9 pl-9 focus-visible:ring-blue-500/40 dark:border-neutral-700",
          )}
          onChange={(event) => {
            setSearch(event.target.value);
          }}
        />
        {search !== "" && (
          <button
            type="button"
            aria-label="Clear search"
            title="Clear search"
            className={cx(
              "absolute top-1/2 right-2 -translate-y-1/2 rounded p-1 text-neutral-400 hover:text-neutral-700 dark:hover:text-neutral-200",
              FOCUS,
            )}
            onClick={() => {
              setSearch("");
              document.getElementById(searchId)?.focus();
            }}
          >
            <X className="size-4" aria-hidden />
          </button>
        )}
      </div>

      <div className="-mx-1 min-h-0 flex-1 overflow-y-auto">
        {searching ? (
          <SearchResults
            text={search.trim()}
            term={term}
            iconCell={iconCell}
            emojiCell={emojiCell}
          />
        ) : (
          <>
            <div className="flex flex-wrap gap-1 p-1" role="group" aria-label="Categories">
              {(tab === "icon" ? ICON_CATEGORIES : EMOJI_CATEGORIES).map(({ name }) => (
                <button
                  key={name}
                  type="button"
                  aria-pressed={category === name}
                  className={cx(
                    "h-6 shrink-0 rounded-full px-2.5 text-xs font-medium",
                    category === name
                      ? "bg-neutral-900 text-white dark:bg-white dark:text-neutral-900"
                      : "bg-neutral-100 text-neutral-700 hover:bg-neutral-200 dark:bg-neutral-800 dark:text-neutral-300 dark:hover:bg-neutral-700",
                    FOCUS,
                  )}
                  onClick={() => {
                    setCategory(name);
                  }}
                >
                  {name}
                </button>
              ))}
            </div>
            <div className={GRID} role="group" aria-label={category} onKeyDown={moveFocusInGrid}>
              {tab === "icon"
                ? ICON_CATEGORIES.find((c) => c.name === category)?.keys.map(iconCell)
                : EMOJI_CATEGORIES.find((c) => c.name === category)?.emoji.map(emojiCell)}
            </div>
          </>
        )}
      </div>

      {withIconControls && (
        <>
          <div className="flex flex-col gap-2">
            <span className="text-sm font-medium">Icon Color</span>
            <div className="flex flex-wrap gap-1.5" role="group" aria-label="Icon Color">
              {PALETTE.map((color) => (
                <button
                  key={color}
                  type="button"
                  title={color}
                  aria-pressed={color === iconColor}
                  className={cx(
                    "size-6 rounded-full",
                    color === iconColor &&
                      "ring-2 ring-neutral-900 ring-offset-2 ring-offset-white dark:ring-white dark:ring-offset-neutral-900",
                    FOCUS,
                  )}
                  style={{ backgroundColor: color }}
                  onClick={() => {
                    onColorChange(color);
                  }}
                />
              ))}
            </div>
          </div>
          <div className="flex items-center justify-between gap-3 border-t border-neutral-200 pt-3 dark:border-neutral-800">
            <div className="flex min-w-0 items-center gap-2 text-sm">
              {selected === null ? (
                <span className={MUTED_TEXT}>Select an icon above</span>
              ) : (
                <>
                  <span className="flex size-9 items-center justify-center rounded-md bg-neutral-100 dark:bg-neutral-800">
                    {createElement(ICON_GLYPHS[selected], {
                      size: 22,
                      color: iconColor,
                      "aria-hidden": true,
                    })}
                  </span>
                  <span>Selected</span>
                </>
              )}
            </div>
            <Button
              className={OUTLINE_STYLE}
              disabled={selected === null}
              onClick={() => {
                if (selected !== null) finish(ICON_PREFIX + selected);
              }}
            >
              Save
            </Button>
          </div>
        </>
      )}
    </div>
  );
}

interface SearchResultsProps {
  text: string;
  term: string;
  iconCell: (key: IconKey) => ReactNode;
  emojiCell: (emoji: string) => ReactNode;
}

function SearchResults({ text, term, iconCell, emojiCell }: SearchResultsProps) {
  const icons = firstResults(searchIcons(term, ICON_CATEGORIES, ICON_KEYWORDS), ICON_RESULT_LIMIT);
  const emoji = firstResults(searchEmoji(term, EMOJI_KEYWORDS), EMOJI_RESULT_LIMIT);
  if (icons.shown.length === 0 && emoji.shown.length === 0) {
    return (
      <p
        className={cx("px-1 py-8 text-center text-sm", MUTED_TEXT)}
      >{`No results found for "${text}"`}</p>
    );
  }
  return (
    <div className="flex flex-col gap-3">
      {icons.shown.length > 0 && (
        <ResultSection title="Icons" more={icons.more} noun="icons">
          {icons.shown.map(iconCell)}
        </ResultSection>
      )}
      {emoji.shown.length > 0 && (
        <ResultSection title="Emojis" more={emoji.more} noun="emojis">
          {emoji.shown.map(emojiCell)}
        </ResultSection>
      )}
    </div>
  );
}

function ResultSection({
  title,
  more,
  noun,
  children,
}: {
  title: string;
  more: number;
  noun: string;
  children: ReactNode;
}) {
  return (
    <section className="flex flex-col gap-1" aria-label={title}>
      <h3 className={cx("px-1 text-xs font-semibold tracking-wide uppercase", MUTED_TEXT)}>
        {title}
      </h3>
      <div className={GRID} onKeyDown={moveFocusInGrid}>
        {children}
      </div>
      {more > 0 && <p className={cx("px-1 text-xs", MUTED_TEXT)}>{`+${more} more ${noun}`}</p>}
    </section>
  );
}
