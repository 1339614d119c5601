import type { Locator } from "playwright-core";

/**
 * The contrast ratio (as WCAG counts it) between an element's outline and the background of
 * `ground`, that background laid over those of its ancestors as the page paints them. 0 when
 * the element draws no outline.
 */
export async function outlineContrast(element: Locator, ground: Locator): Promise<number> {
  const groundElement = await ground.elementHandle();
  return element.evaluate((node, groundNode) => {
    const style = getComputedStyle(node);
    if (style.outlineStyle === "none" || parseFloat(style.outlineWidth) < 1) return 0;

    // The browser resolves every colour syntax (oklch, color-mix, alpha) when it paints them.
    const canvas = document.createElement("canvas");
    canvas.width = 1;
    canvas.height = 1;
    const context = canvas.getContext("2d", { willReadFrequently: true });
    if (!context) throw new Error("no 2D canvas");
    const paint = (colours: string[]) => {
      context.fillStyle = "#ffffff";
      context.fillRect(0, 0, 1, 1);
      for (const colour of colours) {
        context.fillStyle = colour;
        context.fillRect(0, 0, 1, 1);
      }
      return Array.from(context.getImageData(0, 0, 1, 1).data.slice(0, 3));
    };
    const luminance = (rgb: number[]) => {
      const [r = 0, g = 0, b = 0] = rgb.map((value) => {
        const c = value / 255;
        return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };

    const layers: string[] = [];
    for (let at: Element | null = groundNode; at; at = at.parentElement)
      layers.unshift(getComputedStyle(at).backgroundColor);
    const [lighter, darker] = [
      luminance(paint([...layers, style.outlineColor])),
      luminance(paint(layers)),
    ].sort((a, b) => b - a) as [number, number];
    return (lighter + 0.05) / (darker + 0.05);
  }, groundElement);
}
