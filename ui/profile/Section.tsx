import { useId, type ComponentProps, type ReactNode } from "react";
import { Checkbox } from "../core/ui/Checkbox";
import { cx } from "../core/ui/cx";
import { MUTED_TEXT } from "../core/ui/styles";

export const SECTION_PADDING = "px-6 py-5";

interface SectionProps {
  title: string;
  /** A line under the title. */
  description?: ReactNode;
  children?: ReactNode;
}

/** One part of the profile card: a titled block, parted from the next by a line. */
export function Section({ title, description, children }: SectionProps) {
  const headingId = useId();
  return (
    <section aria-labelledby={headingId} className={cx("flex flex-col gap-3", SECTION_PADDING)}>
      <div className="flex flex-col gap-1">
        <h2 id={headingId} className="text-sm font-semibold">
          {title}
        </h2>
        {description !== undefined && <p className={cx("text-sm", MUTED_TEXT)}>{description}</p>}
      </div>
      {children}
    </section>
  );
}

interface CheckboxSectionProps {
  title: string;
  description: string;
  checked: boolean;
  onCheckedChange: (checked: boolean) => void;
  disabled?: boolean;
}

/** A setting that is on or off: the box, its title as the label and the explanation under it. */
export function CheckboxSection({
  title,
  description,
  checked,
  onCheckedChange,
  disabled = false,
}: CheckboxSectionProps) {
  const id = useId();
  return (
    <section className={cx("flex items-start gap-3", SECTION_PADDING)}>
      <Checkbox
        id={id}
        checked={checked}
        disabled={disabled}
        aria-describedby={`${id}-description`}
        onCheckedChange={(state) => {
          onCheckedChange(state === true);
        }}
        className="mt-0.5"
      />
      <div className="flex min-w-0 flex-col gap-1">
        <label htmlFor={id} className="cursor-pointer text-sm font-semibold">
          {title}
        </label>
        <p id={`${id}-description`} className={cx("text-sm", MUTED_TEXT)}>
          {description}
        </p>
      </div>
    </section>
  );
}

interface RowButtonProps extends Omit<ComponentProps<"button">, "title"> {
  title: string;
  description?: string;
  /** At the right end: a chevron, a spinner. */
  aside?: ReactNode;
  titleClassName?: string;
}

/** A whole row of the card that acts as one button, named by its title. */
export function RowButton({
  title,
  description,
  aside,
  titleClassName,
  className,
  ...rest
}: RowButtonProps) {
  const id = useId();
  return (
    <button
      type="button"
      aria-labelledby={`${id}-title`}
      aria-describedby={description === undefined ? undefined : `${id}-description`}
      className={cx(
        "flex w-full items-center gap-3 text-left transition-colors hover:bg-neutral-50 disabled:cursor-not-allowed disabled:opacity-60 dark:hover:bg-neutral-800/60",
        "focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-focus",
        SECTION_PADDING,
        className,
      )}
      {...rest}
    >
      <span className="flex min-w-0 flex-1 flex-col gap-1">
        <span id={`${id}-title`} className={cx("text-sm font-semibold", titleClassName)}>
          {title}
        </span>
        {description !== undefined && (
          <span id={`${id}-description`} className={cx("text-sm", MUTED_TEXT)}>
            {description}
          </span>
        )}
      </span>
      {aside}
    </button>
  );
}
