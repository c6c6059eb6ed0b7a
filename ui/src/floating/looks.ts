// Class sets shared by the popup's views for their light and dark looks.

export function fieldLook(isDark: boolean): string {
  return isDark
    ? "border-gray-700 bg-gray-700 text-gray-100 placeholder-gray-300"
    : "border-gray-200 bg-gray-50 text-gray-800 placeholder-gray-500";
}

export function mutedText(isDark: boolean): string {
  return isDark ? "text-gray-400" : "text-gray-500";
}
