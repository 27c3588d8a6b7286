#pragma once

// The two currencies. Values outside the list can arrive from stored data and are answered as
// "no currency" wherever a currency is looked at.
enum class CoinType { CASH = 0, GOLD = 1 };
