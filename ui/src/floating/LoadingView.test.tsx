import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import LoadingView, { loadingMessages, nextProgress } from "./LoadingView";

describe("nextProgress", () => {
  it("creeps 0, 2.2, 4.4 … 68.2, 70.4, 71.0 … 84.8, 85.4, 85.52 … and stops at 92", () => {
    const widths = [0];
    for (let i = 0; i < 200; i++)
      widths.push(nextProgress(widths[widths.length - 1]));
    const expected: [number, number][] = [
      [1, 2.2],
      [2, 4.4],
      [31, 68.2],
      [32, 70.4],
      [33, 71.0],
      [56, 84.8],
      [57, 85.4],
      [58, 85.52],
    ];
    for (const [frame, width] of expected)
      expect(widths[frame]).toBeCloseTo(width, 6);
    expect(Math.max(...widths)).toBe(92);
    expect(widths[widths.length - 1]).toBe(92);
    expect(nextProgress(92)).toBe(92);
  });
});

describe("LoadingView", () => {
  let frameCallbacks: FrameRequestCallback[];

  beforeEach(() => {
    vi.useFakeTimers({
      toFake: ["setInterval", "setTimeout", "clearInterval", "clearTimeout"],
    });
    frameCallbacks = [];
    vi.spyOn(window, "requestAnimationFrame").mockImplementation((cb) => {
      frameCallbacks.push(cb);
      return frameCallbacks.length;
    });
    vi.spyOn(window, "cancelAnimationFrame").mockImplementation(
      () => undefined,
    );
  });

  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  const runFrames = (n: number) =>
    act(() => {
      for (let i = 0; i < n; i++) {
        const pending = frameCallbacks;
        frameCallbacks = [];
        pending.forEach((cb) => cb(0));
      }
    });

  it("grows the bar once per animation frame", () => {
    render(<LoadingView />);
    const bar = screen.getByTestId("loading-bar");
    expect(bar.style.width).toBe("0%");
    runFrames(1);
    expect(bar.style.width).toBe("2.2%");
    runFrames(31);
    expect(parseFloat(bar.style.width)).toBeCloseTo(70.4, 6);
    runFrames(300);
    expect(bar.style.width).toBe("92%");
    expect(bar.style.background).toContain("linear-gradient");
  });

  it("starts at a random message and rotates every 2800 ms with a 220 ms fade", () => {
    vi.spyOn(Math, "random").mockReturnValue(0.999);
    render(<LoadingView />);
    const message = screen.getByTestId("loading-message");
    const last = loadingMessages[loadingMessages.length - 1];
    expect(message).toHaveTextContent(last);
    expect(message.style.opacity).toBe("1");
    act(() => vi.advanceTimersByTime(2799));
    expect(message.style.opacity).toBe("1");
    act(() => vi.advanceTimersByTime(1));
    expect(message.style.opacity).toBe("0");
    expect(message).toHaveTextContent(last);
    act(() => vi.advanceTimersByTime(219));
    expect(message).toHaveTextContent(last);
    act(() => vi.advanceTimersByTime(1));
    expect(message).toHaveTextContent(loadingMessages[0]);
    expect(message.style.opacity).toBe("1");
    act(() => vi.advanceTimersByTime(2800));
    expect(message).toHaveTextContent(loadingMessages[1]);
  });

  it("draws three bouncing dots with their delays", () => {
    render(<LoadingView />);
    const dots = screen.getAllByTestId("loading-dot");
    expect(dots.map((d) => d.style.animation)).toEqual([
      "wdlk-dot-bounce 1.3s ease-in-out 0s infinite",
      "wdlk-dot-bounce 1.3s ease-in-out 0.18s infinite",
      "wdlk-dot-bounce 1.3s ease-in-out 0.36s infinite",
    ]);
  });

  it("stops its timer and frame loop when dropped", () => {
    const { unmount } = render(<LoadingView />);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
    expect(window.cancelAnimationFrame).toHaveBeenCalled();
  });
});
